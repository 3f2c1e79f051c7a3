#include "engine/physics/BoxCollider.hpp"

#include "engine/Transform.hpp"

namespace engine {

void BoxCollider::ComputeShape(WorldShape& shape) const {
  const Transform& t = GetTransform();
  Quat r = t.Rotation();
  Vec3 axes[3] = {r * Vec3::Right(), r * Vec3::Up(), r * Vec3::Forward()};
  Vec3 half = Vec3::Scale(t.LossyScale(), size_) * 0.5f;
  shape.SetBox(t.TransformPoint(Center()), axes, half);
}

}  // namespace engine
