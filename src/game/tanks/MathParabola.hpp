#pragma once
// The arc of a mortar shell.
#include "engine/Math.hpp"

namespace vs {

class MathParabola {
 public:
  // Horizontal position from start to end by t clamped to [0, 1]; height 4 h t (1 - t) from 0,
  // not clamped (below 0 past t = 1).
  static engine::Vec3 Parabola(engine::Vec3 start, engine::Vec3 end, float height, float t);
};

}  // namespace vs
