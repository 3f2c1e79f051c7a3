/*
 * Holds an image in memory and copies it to an SDL texture when it is drawn. Drawing methods
 * change only pixels_; Apply raises version_, and Upload sends the pixels when that differs from
 * uploadedVersion_. The rest relies on pixels_ holding exactly width_ * height_ entries.
 */
#include "engine/render/Texture2D.hpp"

#include <algorithm>
#include <string>

#include "engine/Log.hpp"

namespace engine {

Color32 Color32::From(Color c) {
  // Adding 0.5 rounds to nearest where the cast alone would cut off: 0.5 becomes 128, not 127. A
  // full 1.0 gives 255.5, which still fits as 255.
  auto b = [](float v) { return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

Texture2D::Texture2D(int width, int height, Color fill)
    : Texture(std::max(width, 1), std::max(height, 1)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
              Color32::From(fill)) {}

Color Texture2D::GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }

Color32 Texture2D::GetPixel32(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                 static_cast<std::size_t>(x)];
}

void Texture2D::SetPixel(int x, int y, Color c) { SetPixel32(x, y, Color32::From(c)); }

void Texture2D::SetPixel32(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
          static_cast<std::size_t>(x)] = c;
}

bool Texture2D::SetPixels32(std::vector<Color32> pixels) {
  // Pixel access and Upload index by width_ and height_, so a vector of another length would send
  // them out of bounds.
  if (pixels.size() != pixels_.size()) {
    Log::Error("Texture2D.SetPixels32: " + std::to_string(pixels.size()) + " pixels given for a " +
               std::to_string(width_) + " x " + std::to_string(height_) + " texture");
    return false;
  }
  // Does not raise version_, so the caller still has to call Apply.
  pixels_ = std::move(pixels);
  return true;
}

void Texture2D::Fill(Color c) { std::fill(pixels_.begin(), pixels_.end(), Color32::From(c)); }

void Texture2D::Reinitialize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Color32{});
  // The SDL texture has the old size and cannot be reused. Raising version_ here means the cleared
  // pixels need no separate Apply.
  gpu_.Reset();
  ++version_;
}

SDL_Texture* Texture2D::Upload(const RenderDevice& device) {
  SDL_Texture* t = gpu_.On(device);
  if (!t) {
    // In the frame's own pixel format: SDL's software renderer maps a texture of another
    // format onto triangles at less than half the speed.
    t = SDL_CreateTexture(device.Renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                          width_, height_);
    if (!t) {
      Log::Error(std::string("Texture2D: cannot make a texture on the renderer: ") +
                 SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    gpu_ = GpuTexture(t, device);
    // A new texture has no contents yet. version_ starts at 1, so 0 forces the copy below even if
    // these pixels were sent to an earlier texture.
    uploadedVersion_ = 0;
  }
  // Set on every call, so a changed filterMode takes effect without a new upload.
  SDL_SetTextureScaleMode(t, ScaleModeOf(filterMode));
  if (uploadedVersion_ != version_) {
    // SDL wants the top row first.
    std::vector<Uint32> flipped(pixels_.size());
    const auto w = static_cast<std::size_t>(width_);
    for (int y = 0; y < height_; ++y) {
      const Color32* from = pixels_.data() + static_cast<std::size_t>(y) * w;
      Uint32* to = flipped.data() + static_cast<std::size_t>(height_ - 1 - y) * w;
      // ARGB8888 is a packed 32-bit value, so the channels are shifted into place rather than
      // copied as bytes: opaque red becomes 0xFFFF0000.
      for (std::size_t x = 0; x < w; ++x)
        to[x] = static_cast<Uint32>(from[x].a) << 24 | static_cast<Uint32>(from[x].r) << 16 |
                static_cast<Uint32>(from[x].g) << 8 | static_cast<Uint32>(from[x].b);
    }
    SDL_UpdateTexture(t, nullptr, flipped.data(), width_ * 4);
    uploadedVersion_ = version_;
  }
  return t;
}

}  // namespace engine
