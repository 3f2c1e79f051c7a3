#pragma once
// Writes an image to a PNG file, through the running engine's image codec.
#include <filesystem>

#include "engine/render/Texture2D.hpp"

namespace engine {

class Screenshot {
 public:
  // False, with an error line naming the file, when it cannot be written.
  static bool SavePng(const Texture2D& image, const std::filesystem::path& file);
};

}  // namespace engine
