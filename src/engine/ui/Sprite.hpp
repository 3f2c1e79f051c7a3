#pragma once
// A picture for UI images: a part of a texture, with an optional border that sliced images
// keep unstretched (rounded panel corners).
#include <memory>
#include <string>

#include "engine/Math.hpp"
#include "engine/render/Rect.hpp"
#include "engine/render/Texture2D.hpp"

namespace engine::ui {

class Sprite {
 public:
  std::string name;
  std::shared_ptr<Texture2D> texture;
  Rect rect;    // pixels of the texture, bottom-left origin
  Vec4 border;  // left, bottom, right, top in pixels

  // The whole texture.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, std::string name = {},
                                        Vec4 border = {});
};

}  // namespace engine::ui
