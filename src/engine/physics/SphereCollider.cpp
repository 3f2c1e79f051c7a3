#include "engine/physics/SphereCollider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/Transform.hpp"

namespace engine {

void SphereCollider::ComputeShape(WorldShape& shape) const {
  const Transform& t = GetTransform();
  Vec3 s = t.LossyScale();
  float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  // Most spheres sit on their object's origin: no matrix is needed to place them.
  const Vec3 c = Center();
  const bool origin = c.x == 0 && c.y == 0 && c.z == 0;
  shape.SetSphere(origin ? t.Position() : t.TransformPoint(c), radius_ * scale);
}

}  // namespace engine
