#include "platform/desktop/SdlRenderDevice.hpp"

#include <algorithm>
#include <string>

#include "engine/Log.hpp"
#include "platform/desktop/SdlSpanFill.hpp"

namespace desktop {

using engine::Color32;
using engine::Log;

std::unique_ptr<engine::DeviceTexture> SdlRenderDevice::CreateTexture(int width, int height,
                                                                      TextureUse use) {
  // In the frame's own pixel format: SDL's software renderer maps a texture of another format
  // onto triangles at less than half the speed.
  SDL_Texture* t = SDL_CreateTexture(
      renderer_, SDL_PIXELFORMAT_ARGB8888,
      use == TextureUse::Target ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC, width,
      height);
  if (!t) {
    Log::Error("Render: cannot make a " + std::to_string(width) + " x " + std::to_string(height) +
               (use == TextureUse::Target ? " render target: " : " texture: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return std::make_unique<SdlTexture>(t, width, height, Life());
}

void SdlRenderDevice::UpdateTexture(engine::DeviceTexture& texture, std::span<const Color32> pixels,
                                    bool bottomRowFirst) {
  const int w = texture.Width(), h = texture.Height();
  const auto width = static_cast<std::size_t>(w);
  if (pixels.size() != width * static_cast<std::size_t>(h)) return;
  // SDL wants the top row first, each pixel one ARGB word.
  upload_.resize(pixels.size());
  for (int y = 0; y < h; ++y) {
    const Color32* from = pixels.data() + static_cast<std::size_t>(y) * width;
    Uint32* to = upload_.data() + static_cast<std::size_t>(bottomRowFirst ? h - 1 - y : y) * width;
    for (std::size_t x = 0; x < width; ++x)
      to[x] = static_cast<Uint32>(from[x].a) << 24 | static_cast<Uint32>(from[x].r) << 16 |
              static_cast<Uint32>(from[x].g) << 8 | static_cast<Uint32>(from[x].b);
  }
  SDL_UpdateTexture(Sdl(&texture), nullptr, upload_.data(), w * 4);
  // Textured faces are filled from a copy of their pixels where the frame may be written.
  if (pixels_) static_cast<SdlTexture&>(texture).KeepTexels(upload_);
}

void SdlRenderDevice::SetScaleMode(engine::DeviceTexture& texture, engine::ScaleMode mode) {
  SDL_SetTextureScaleMode(Sdl(&texture), mode == engine::ScaleMode::Nearest ? SDL_ScaleModeNearest
                                                                            : SDL_ScaleModeLinear);
}

bool SdlRenderDevice::SetTarget(engine::DeviceTexture* target) {
  if (SDL_SetRenderTarget(renderer_, target ? Sdl(target) : frame_) != 0) return false;
  target_ = target;
  return true;
}

void SdlRenderDevice::Clear(Color32 color) {
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  SDL_RenderClear(renderer_);
}

void SdlRenderDevice::FillRect(const engine::Rect& rect, Color32 color) {
  SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  const SDL_FRect d{rect.x, rect.y, rect.width, rect.height};
  SDL_RenderFillRectF(renderer_, &d);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderDevice::DrawTexture(engine::DeviceTexture& texture, const engine::PixelRect* source,
                                  const engine::Rect& dest, Color32 tint, bool flipX, bool flipY) {
  SDL_Texture* t = Sdl(&texture);
  SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(t, tint.a);
  SDL_Rect src{};
  if (source) src = {source->x, source->y, source->width, source->height};
  const SDL_FRect d{dest.x, dest.y, dest.width, dest.height};
  // Where every pixel copied is opaque, blending changes nothing, and the software renderer
  // copies (and stretches) unblended pixels several times faster.
  const bool opaque = tint.a == 255 && Opaque(static_cast<const SdlTexture&>(texture), source);
  if (opaque) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
  const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  if (flip)
    SDL_RenderCopyExF(renderer_, t, source ? &src : nullptr, &d, 0, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
  else
    SDL_RenderCopyF(renderer_, t, source ? &src : nullptr, &d);
  if (opaque) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
}

bool SdlRenderDevice::Opaque(const SdlTexture& texture, const engine::PixelRect* source) {
  const std::vector<Uint32>& texels = texture.Texels();
  if (texels.empty()) return false;
  const int w = texture.Width(), h = texture.Height();
  const int x0 = source ? std::max(0, source->x) : 0, y0 = source ? std::max(0, source->y) : 0;
  const int x1 = source ? std::min(w, source->x + source->width) : w;
  const int y1 = source ? std::min(h, source->y + source->height) : h;
  if (x1 <= x0 || y1 <= y0) return false;
  if (!source || (x1 - x0) * (y1 - y0) == w * h) return texture.AllOpaque();
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if ((texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                  static_cast<std::size_t>(x)] >>
           24) != 0xff)
        return false;
  return true;
}

const SDL_Vertex* SdlRenderDevice::ToSdl(std::span<const engine::Vertex> vertices) {
  vertices_.resize(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const engine::Vertex& v = vertices[i];
    vertices_[i] = SDL_Vertex{SDL_FPoint{v.position.x, v.position.y},
                              SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a},
                              SDL_FPoint{v.uv.x, v.uv.y}};
  }
  return vertices_.data();
}

void SdlRenderDevice::DrawTriangles(engine::DeviceTexture* texture,
                                    std::span<const engine::Vertex> vertices) {
  SDL_Texture* t = Sdl(texture);
  if (t) {
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, t, ToSdl(vertices), static_cast<int>(vertices.size()), nullptr, 0);
}

SDL_Surface* SdlRenderDevice::DirectPixels() const {
  return !target_ && !frame_ && WritableFrame(pixels_) ? pixels_ : nullptr;
}

int SdlRenderDevice::DrawGeometry(std::span<const engine::Vertex> vertices,
                                  std::span<const engine::GeometryRun> runs) {
  const SDL_Vertex* sdl = ToSdl(vertices);
  SDL_Surface* pixels = DirectPixels();
  int calls = 0;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  // Whatever the renderer has queued (the camera's clear) lands before the first direct fill.
  if (pixels) SDL_RenderFlush(renderer_);
  for (const engine::GeometryRun& run : runs) {
    if (pixels && !run.texture) {
      for (std::size_t i = run.first; i + 2 < run.first + run.count; i += 3) {
        const SDL_Color c = sdl[i].color;
        FillFlatTriangle(*pixels, sdl + i,
                         SDL_MapRGB(pixels->format, c.r, c.g, c.b) | pixels->format->Amask);
      }
      continue;
    }
    if (pixels && FillTexturedRun(*pixels, sdl, run)) continue;
    SDL_Texture* tex = Sdl(run.texture);
    if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    if (SDL_RenderGeometry(renderer_, tex, sdl + run.first, static_cast<int>(run.count), nullptr,
                           0) != 0 &&
        !reportedFailure_) {
      reportedFailure_ = true;  // once: it would repeat every frame
      Log::Error(std::string("Render: SDL_RenderGeometry failed: ") + SDL_GetError());
    }
    if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    if (pixels) SDL_RenderFlush(renderer_);  // drawn before the next direct fill goes over it
    ++calls;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  return calls;
}

bool SdlRenderDevice::FillTexturedRun(SDL_Surface& pixels, const SDL_Vertex* sdl,
                                      const engine::GeometryRun& run) {
  const auto& texture = *static_cast<SdlTexture*>(run.texture);
  const TexelGrid grid{texture.Texels(), texture.Width(), texture.Height()};
  if (grid.texels.empty()) return false;
  for (std::size_t i = run.first; i + 2 < run.first + run.count; i += 3)
    FillTexturedTriangle(pixels, sdl + i, grid, pixels.format->Amask);
  return true;
}

bool SdlRenderDevice::ReadPixels(engine::DeviceTexture* target, int width, int height,
                                 std::vector<Color32>& topRowFirst) {
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  if (SDL_SetRenderTarget(renderer_, target ? Sdl(target) : frame_) != 0) {
    Log::Error(std::string("Render: cannot read pixels back: ") + SDL_GetError());
    return false;
  }
  topRowFirst.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32,
                                      topRowFirst.data(), width * 4);
  SDL_SetRenderTarget(renderer_, previous);
  if (rc != 0) {
    Log::Error(std::string("Render: cannot read pixels back: ") + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace desktop
