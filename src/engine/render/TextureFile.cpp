/*
 * Decodes an image file into a bottom-up texture and turns resource names into file paths. Load
 * goes through two SDL surfaces, the decoded one and an RGBA copy, each freed as soon as it is no
 * longer needed.
 */
#include "engine/render/TextureFile.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <vector>

#include "engine/Resources.hpp"

namespace engine {

std::unique_ptr<Texture2D> TextureFile::Load(const std::filesystem::path& file,
                                             std::string& error) {
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (!loaded) {
    error = IMG_GetError();
    return nullptr;
  }
  // Whatever format the file had, RGBA32 puts the bytes in memory as r, g, b, a, the order of
  // Color32's fields, so whole rows can be copied below.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    error = SDL_GetError();
    return nullptr;
  }
  const int w = rgba->w, h = rgba->h;
  std::vector<Color32> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  SDL_LockSurface(rgba);
  for (int y = 0; y < h; ++y) {
    // The file's rows run top to bottom; a texture's bottom to top.
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) +
                      static_cast<std::ptrdiff_t>(h - 1 - y) * rgba->pitch;
    std::copy_n(row, static_cast<std::size_t>(w) * 4,
                reinterpret_cast<std::uint8_t*>(pixels.data() + static_cast<std::size_t>(y) *
                                                                    static_cast<std::size_t>(w)));
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  auto texture = std::make_unique<Texture2D>(w, h);
  texture->SetPixels32(std::move(pixels));
  texture->Apply();
  return texture;
}

std::filesystem::path TextureFile::ResourceFile(std::string_view name) {
  if (name.empty()) return {};
  const std::filesystem::path relative{std::string(name)};
  // Joining an absolute path with / would discard Resources::Root() altogether.
  if (relative.has_root_path()) return {};
  for (const auto& part : relative)
    if (part == "..") return {};
  std::filesystem::path file = Resources::Root() / relative;
  // "ui/star" becomes ui/star.png, while "star.v2" counts as having an extension and stays as it
  // is.
  if (!relative.has_extension()) file += ".png";
  return file;
}

}  // namespace engine
