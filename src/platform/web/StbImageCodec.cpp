#include "platform/web/StbImageCodec.hpp"

#include <cstring>

// The libraries' code is compiled here, once, for the whole program.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_NO_STDIO_WRITE_FAILURE_MESSAGES
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace web {

bool StbImageCodec::Decode(const std::filesystem::path& file, engine::RgbaImage& out,
                           std::string& error) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    error = stbi_failure_reason() ? stbi_failure_reason() : "cannot be read";
    return false;
  }
  out.width = w;
  out.height = h;
  out.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  std::memcpy(out.pixels.data(), pixels, out.pixels.size() * 4);
  stbi_image_free(pixels);
  return true;
}

bool StbImageCodec::EncodePng(const engine::RgbaImage& image, std::string& png,
                              std::string& error) {
  const auto count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  if (image.width <= 0 || image.height <= 0 || image.pixels.size() != count) {
    error = "the image holds " + std::to_string(image.pixels.size()) + " pixels for " +
            std::to_string(image.width) + " x " + std::to_string(image.height);
    return false;
  }
  png.clear();
  const auto append = [](void* out, void* data, int size) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data),
                                           static_cast<std::size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.pixels.data(),
                              image.width * 4)) {
    error = "cannot be encoded";
    return false;
  }
  return true;
}

}  // namespace web
