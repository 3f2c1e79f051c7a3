#pragma once
// The desktop's image files through SDL2_image: whatever it reads (PNG above all), and PNG
// written for screenshots.
#include "engine/platform/ImageCodec.hpp"

namespace desktop {

class SdlImageCodec : public engine::ImageCodec {
 public:
  bool Decode(const std::filesystem::path& file, engine::RgbaImage& out,
              std::string& error) override;
  bool EncodePng(const engine::RgbaImage& image, std::string& png, std::string& error) override;
};

}  // namespace desktop
