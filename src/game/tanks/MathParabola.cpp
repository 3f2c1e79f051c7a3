/*
 * Computes a point on an arc that runs straight across the ground and rises as a parabola.
 */
#include "game/tanks/MathParabola.hpp"

namespace vs {

// The y of both ends is ignored: height 2 at t 0.25 gives y 1.5.
engine::Vec3 MathParabola::Parabola(engine::Vec3 start, engine::Vec3 end, float height, float t) {
  const float s = engine::Clamp01(t);
  return {start.x + (end.x - start.x) * s, 4 * height * t * (1 - t),
          start.z + (end.z - start.z) * s};
}

}  // namespace vs
