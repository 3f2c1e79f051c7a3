#include "engine/render/Screenshot.hpp"

#include <algorithm>
#include <string>
#include <system_error>

#include "engine/AtomicFile.hpp"
#include "engine/Log.hpp"
#include "engine/render/TextureFile.hpp"

namespace engine {

bool Screenshot::SavePng(const Texture2D& image, const std::filesystem::path& file) {
  ImageCodec* codec = TextureFile::Codec();
  if (!codec) {
    Log::Error("Screenshot " + file.string() + ": this platform writes no image files");
    return false;
  }
  const int w = image.Width(), h = image.Height();
  RgbaImage out{w, h, std::vector<Color32>(image.GetPixels32().size())};
  // The image's rows run bottom to top; a PNG's top to bottom.
  const auto& px = image.GetPixels32();
  const auto width = static_cast<std::size_t>(w);
  for (int y = 0; y < h; ++y)
    std::copy_n(px.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * width),
                width,
                out.pixels.begin() +
                    static_cast<std::ptrdiff_t>(static_cast<std::size_t>(h - 1 - y) * width));
  std::string png, error;
  if (!codec->EncodePng(out, png, error)) {
    Log::Error("Screenshot " + file.string() + ": cannot make the PNG: " + error);
    return false;
  }
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // Written whole or not at all; a symbolic link in its place is refused, not followed.
  if (auto failure = WriteFileAtomically(file, png)) {
    Log::Error("Screenshot " + file.string() + ": cannot write the PNG: " + *failure);
    return false;
  }
  return true;
}

}  // namespace engine
