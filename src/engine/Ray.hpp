#pragma once
// A half-line in world space: camera picking and physics ray casts share it.
#include "engine/Math.hpp"

namespace engine {

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length when made by a camera; callers normalise their own
  Vec3 GetPoint(float d) const { return origin + direction * d; }
};

}  // namespace engine
