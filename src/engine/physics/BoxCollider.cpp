/*
 * Builds the world box from the transform; half extents are scale times size halved, so size 2 at
 * scale 3 gives 3.
 */
#include "engine/physics/BoxCollider.hpp"

#include "engine/Transform.hpp"

namespace engine {

WorldShape BoxCollider::ComputeShape() const {
  const Transform& t = GetTransform();
  Quat r = t.Rotation();
  Vec3 axes[3] = {r * Vec3::Right(), r * Vec3::Up(), r * Vec3::Forward()};
  Vec3 half = Vec3::Scale(t.LossyScale(), size_) * 0.5f;
  return WorldShape::Box(t.TransformPoint(Center()), axes, half);
}

}  // namespace engine
