#include "platform/desktop/SdlImageCodec.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

namespace desktop {

bool SdlImageCodec::Decode(const std::filesystem::path& file, engine::RgbaImage& out,
                           std::string& error) {
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (!loaded) {
    error = IMG_GetError();
    return false;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    error = SDL_GetError();
    return false;
  }
  const int w = rgba->w, h = rgba->h;
  const auto width = static_cast<std::size_t>(w);
  out.width = w;
  out.height = h;
  out.pixels.resize(width * static_cast<std::size_t>(h));
  SDL_LockSurface(rgba);
  for (int y = 0; y < h; ++y)
    std::copy_n(
        static_cast<const std::uint8_t*>(rgba->pixels) +
            static_cast<std::ptrdiff_t>(y) * rgba->pitch,
        width * 4,
        reinterpret_cast<std::uint8_t*>(out.pixels.data() + static_cast<std::size_t>(y) * width));
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

bool SdlImageCodec::EncodePng(const engine::RgbaImage& image, const std::filesystem::path& file,
                              std::string& error) {
  const int w = image.width, h = image.height;
  const auto width = static_cast<std::size_t>(w);
  if (w <= 0 || h <= 0 || image.pixels.size() != width * static_cast<std::size_t>(h)) {
    error = "the image holds " + std::to_string(image.pixels.size()) + " pixels for " +
            std::to_string(w) + " x " + std::to_string(h);
    return false;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    error = SDL_GetError();
    return false;
  }
  for (int y = 0; y < h; ++y)
    std::copy_n(reinterpret_cast<const std::uint8_t*>(image.pixels.data() +
                                                      static_cast<std::size_t>(y) * width),
                width * 4,
                static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
  const bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
  if (!ok) error = IMG_GetError();
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace desktop
