/*
 * Copies a texture's pixels into a temporary SDL surface, turned upside down, and encodes that
 * surface as a PNG.
 */
#include "engine/render/Screenshot.hpp"

#include <SDL_image.h>

#include <algorithm>

#include "engine/Log.hpp"

namespace engine {

bool Screenshot::SavePng(const Texture2D& image, const std::filesystem::path& file) {
  const int w = image.Width(), h = image.Height();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    Log::Error("Screenshot " + file.string() + ": " + SDL_GetError());
    return false;
  }
  // The image's rows run bottom to top; a PNG's top to bottom.
  const auto& px = image.GetPixels32();
  for (int y = 0; y < h; ++y) {
    // Steps by pitch because SDL may pad a surface row beyond w * 4 bytes. With h = 3, image row 0
    // lands in surface row 2.
    auto* row =
        static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(h - 1 - y) * s->pitch;
    std::copy_n(reinterpret_cast<const std::uint8_t*>(px.data() + static_cast<std::size_t>(y) *
                                                                      static_cast<std::size_t>(w)),
                static_cast<std::size_t>(w) * 4, row);
  }
  // The error code only keeps create_directories from throwing; if the folder is missing, the save
  // below fails and logs.
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
  if (!ok) Log::Error("Screenshot " + file.string() + ": cannot write the PNG: " + IMG_GetError());
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace engine
