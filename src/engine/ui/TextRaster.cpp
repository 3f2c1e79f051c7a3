/*
 * Turns a string and a style into one cached texture. Get compares the request with the last one
 * and returns the kept result if nothing changed; otherwise it renders a surface, bakes in the
 * optional rim and uploads it. Width and Height describe the latest result and are 0 after a
 * failure.
 */
#include "engine/ui/TextRaster.hpp"

#include <SDL_ttf.h>

#include <algorithm>

#include "engine/Log.hpp"
#include "engine/ui/Fonts.hpp"

namespace engine::ui {

namespace {
long gRasterCount = 0;
}

long TextRaster::RasterCount() { return gRasterCount; }

SDL_Texture* TextRaster::Get(const RenderDevice& device, const std::string& text,
                             const TextStyle& style) {
  SDL_Texture* cached = texture_.On(device);
  // A failed attempt (empty text, no font) is not retried until something changes.
  if (made_ && text == text_ && style == style_ && deviceKey_ == device.Key() &&
      (cached || !hadTexture_))
    return cached;
  // The request is recorded before anything can fail, so the early returns below also leave a
  // remembered result.
  texture_.Reset();
  text_ = text;
  style_ = style;
  deviceKey_ = device.Key();
  made_ = true;
  hadTexture_ = false;
  width_ = height_ = 0;
  if (text.empty()) return nullptr;
  TTF_Font* font = Fonts::Get(style.size, style.bold);
  if (!font) return nullptr;
  ++gRasterCount;
  // Alignment is a setting of the font object, which other texts may use too, so it is set before
  // each render.
  TTF_SetFontWrappedAlign(font, style.align == HorizontalAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                : style.align == HorizontalAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                        : TTF_WRAPPED_ALIGN_CENTER);
  SDL_Color white{255, 255, 255, 255};
  auto wrap = static_cast<Uint32>(std::max(style.wrapWidth, 0));
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, wrap);
  if (surface && style.outline > 0) {
    // The rim: the same text drawn thicker in black, with the white fill laid over its middle.
    TTF_SetFontOutline(font, style.outline);
    SDL_Surface* rim =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{0, 0, 0, 255}, wrap);
    // The outline also stays on the font, so it goes back to 0 or later texts would be drawn
    // thick.
    TTF_SetFontOutline(font, 0);
    if (rim) {
      // The rim surface extends past the fill by the outline on each side: with an outline of 4,
      // the fill starts at (4, 4). If the rim fails, the plain fill is kept.
      SDL_Rect at{style.outline, style.outline, surface->w, surface->h};
      SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
      SDL_BlitSurface(surface, nullptr, rim, &at);
      SDL_FreeSurface(surface);
      surface = rim;
    }
  }
  if (!surface) {
    Log::Error("Text: cannot draw \"" + text + "\": " + TTF_GetError());
    return nullptr;
  }
  SDL_Texture* t = SDL_CreateTextureFromSurface(device.Renderer(), surface);
  width_ = surface->w;
  height_ = surface->h;
  SDL_FreeSurface(surface);
  if (!t) {
    Log::Error(std::string("Text: cannot make a texture: ") + SDL_GetError());
    width_ = height_ = 0;
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  texture_ = GpuTexture(t, device);
  hadTexture_ = true;
  return t;
}

}  // namespace engine::ui
