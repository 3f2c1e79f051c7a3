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
  // The image as a PNG file's bytes, in memory, so it reaches its file through the one atomic
  // writer every other output uses. False, with why in error, when it cannot be encoded.
  virtual bool EncodePng(const RgbaImage& image, std::string& png, std::string& error) = 0;
};

}  // namespace engine
