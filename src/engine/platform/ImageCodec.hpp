#pragma once
// Image files: PNG (and what else the platform reads) decoded to RGBA, and PNG written for
// screenshots.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Color32.hpp"

namespace engine {

// Pixels of a decoded or to-be-encoded image, top row first, as a file holds them.
struct RgbaImage {
  int width = 0, height = 0;
  std::vector<Color32> pixels;
};

class ImageCodec {
 public:
  virtual ~ImageCodec() = default;
  // False, with why in error, when the file cannot be read or decoded.
  virtual bool Decode(const std::filesystem::path& file, RgbaImage& out, std::string& error) = 0;
  // False, with why in error, when it cannot be written.
  virtual bool EncodePng(const RgbaImage& image, const std::filesystem::path& file,
                         std::string& error) = 0;
};

}  // namespace engine
