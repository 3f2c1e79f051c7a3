#include "platform/desktop/SdlTextRasteriser.hpp"

#include <algorithm>

#include "engine/Log.hpp"

namespace desktop {

using engine::Log;

SdlTextRasteriser::~SdlTextRasteriser() {
  for (auto& [key, f] : fonts_) TTF_CloseFont(f);
  fonts_.clear();
  if (started_) TTF_Quit();
}

TTF_Font* SdlTextRasteriser::Font(int pixelSize, bool bold) {
  pixelSize = std::clamp(pixelSize, 4, 512);
  const auto key = std::make_pair(pixelSize, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  if (!started_) {
    if (failed_) return nullptr;
    if (TTF_Init() != 0) {
      failed_ = true;
      Log::Error(std::string("Fonts: SDL_ttf cannot start: ") + TTF_GetError());
      return nullptr;
    }
    started_ = true;
  }
  const char* path = bold ? kBoldPath : kRegularPath;
  if (missing_.count(path)) return nullptr;
  TTF_Font* f = TTF_OpenFont(path, pixelSize);
  if (!f) {
    missing_.insert(path);
    Log::Error(std::string("Fonts: cannot open ") + path + ": " + TTF_GetError() +
               " (package fonts-dejavu-core)");
    return nullptr;
  }
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  fonts_[key] = f;
  return f;
}

engine::Vec2 SdlTextRasteriser::Measure(std::string_view text, int pixelSize, bool bold) {
  TTF_Font* f = Font(pixelSize, bold);
  if (!f) return {};
  int w = 0, h = 0;
  TTF_SizeUTF8(f, std::string(text).c_str(), &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

int SdlTextRasteriser::LineHeight(int pixelSize, bool bold) {
  TTF_Font* f = Font(pixelSize, bold);
  return f ? TTF_FontHeight(f) : 0;
}

bool SdlTextRasteriser::Rasterise(std::string_view text, const engine::ui::TextStyle& style,
                                  engine::TextImage& out, std::string& error) {
  TTF_Font* font = Font(style.size, style.bold);
  if (!font) {
    error.clear();  // reported when the font was looked for
    return false;
  }
  using engine::ui::HorizontalAlign;
  TTF_SetFontWrappedAlign(font, style.align == HorizontalAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                : style.align == HorizontalAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                        : TTF_WRAPPED_ALIGN_CENTER);
  const std::string utf8(text);
  const SDL_Color white{255, 255, 255, 255};
  const auto wrap = static_cast<Uint32>(std::max(style.wrapWidth, 0));
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), white, wrap);
  if (surface && style.outline > 0) {
    // The rim: the same text drawn thicker in black, with the white fill laid over its middle.
    TTF_SetFontOutline(font, style.outline);
    SDL_Surface* rim =
        TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), SDL_Color{0, 0, 0, 255}, wrap);
    TTF_SetFontOutline(font, 0);
    if (rim) {
      SDL_Rect at{style.outline, style.outline, surface->w, surface->h};
      SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
      SDL_BlitSurface(surface, nullptr, rim, &at);
      SDL_FreeSurface(surface);
      surface = rim;
    }
  }
  if (!surface) {
    error = TTF_GetError();
    return false;
  }
  out.width = surface->w;
  out.height = surface->h;
  out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height),
                    engine::Color32{});
  const bool converted = out.pixels.empty() ||
                         SDL_ConvertPixels(surface->w, surface->h, surface->format->format,
                                           surface->pixels, surface->pitch, SDL_PIXELFORMAT_RGBA32,
                                           out.pixels.data(), surface->w * 4) == 0;
  SDL_FreeSurface(surface);
  if (!converted) {
    error = SDL_GetError();
    return false;
  }
  return true;
}

}  // namespace desktop
