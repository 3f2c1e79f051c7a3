#include "engine/render/TextureFile.hpp"

#include <algorithm>
#include <vector>

#include "engine/Resources.hpp"
#include "engine/platform/CurrentPlatform.hpp"

namespace engine {

ImageCodec* TextureFile::Codec() { return platform::Current().images.get(); }

std::unique_ptr<Texture2D> TextureFile::Load(const std::filesystem::path& file,
                                             std::string& error) {
  ImageCodec* codec = Codec();
  if (!codec) {
    error = "this platform reads no image files";
    return nullptr;
  }
  RgbaImage image;
  if (!codec->Decode(file, image, error)) return nullptr;
  const int w = image.width, h = image.height;
  const auto width = static_cast<std::size_t>(w);
  std::vector<Color32> pixels(image.pixels.size());
  // The file's rows run top to bottom; a texture's bottom to top.
  for (int y = 0; y < h; ++y)
    std::copy_n(image.pixels.begin() +
                    static_cast<std::ptrdiff_t>(static_cast<std::size_t>(h - 1 - y) * width),
                width,
                pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * width));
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
