/*
 * Builds the sphere's world shape; absolute scales keep the radius from flipping sign, so scale
 * (1, -3, 2) triples it.
 */
#include "engine/physics/SphereCollider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/Transform.hpp"

namespace engine {

WorldShape SphereCollider::ComputeShape() const {
  const Transform& t = GetTransform();
  Vec3 s = t.LossyScale();
  float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  return WorldShape::Sphere(t.TransformPoint(Center()), radius_ * scale);
}

}  // namespace engine
