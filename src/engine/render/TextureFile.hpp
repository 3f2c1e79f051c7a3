#pragma once
// Reads image files (PNG, through the running engine's image codec) into textures, and finds a
// texture resource by its name under the resources folder.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/ImageCodec.hpp"
#include "engine/render/Texture2D.hpp"

namespace engine {

class TextureFile {
 public:
  // The image at file, rows turned bottom to top; null with why in error when it cannot be
  // read.
  static std::unique_ptr<Texture2D> Load(const std::filesystem::path& file, std::string& error);
  // The file of the texture resource name: Resources::Root()/name, with ".png" added when the
  // name has no extension. Empty for a name that leaves the resources folder (".." or
  // absolute) or is empty.
  static std::filesystem::path ResourceFile(std::string_view name);
  // The running engine's image codec; null without an engine or when its platform has none.
  static ImageCodec* Codec();
};

}  // namespace engine
