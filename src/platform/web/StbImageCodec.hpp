#pragma once
// Image files through stb_image (PNG and the other formats it reads) and stb_image_write (PNG).
#include "engine/platform/ImageCodec.hpp"

namespace web {

class StbImageCodec : public engine::ImageCodec {
 public:
  bool Decode(const std::filesystem::path& file, engine::RgbaImage& out,
              std::string& error) override;
  bool EncodePng(const engine::RgbaImage& image, std::string& png, std::string& error) override;
};

}  // namespace web
