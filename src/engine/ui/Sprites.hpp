#pragma once
// Sprites drawn in code (white, so an image's colour tints them): nothing binary ships with
// the game. Each shape is made once per size and shared.
#include <functional>
#include <memory>

#include "engine/ui/Sprite.hpp"

namespace engine::ui {

class Sprites {
 public:
  static std::shared_ptr<Sprite> White();
  static std::shared_ptr<Sprite> Circle(int diameter = 64);
  // A square with rounded corners, sliced so the corners keep their radius at any size.
  static std::shared_ptr<Sprite> RoundedRect(int radius = 16);
  static std::shared_ptr<Sprite> Ring(int diameter = 64, int thickness = 8);
  // A triangle pointing right.
  static std::shared_ptr<Sprite> Arrow(int size = 64);
  static std::shared_ptr<Sprite> Star(int size = 64);

  // A w x h sprite whose coverage at each pixel centre (x, y from the bottom-left, in pixels)
  // is given by the function (0 transparent .. 1 opaque). The function is kept and run when the
  // pixels are first wanted (drawn or read), so it must hold what it needs by value.
  static std::shared_ptr<Sprite> FromCoverage(
      int w, int h, const std::function<float(float x, float y)>& coverage, Vec4 border = {});
};

}  // namespace engine::ui
