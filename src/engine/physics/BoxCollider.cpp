#include "engine/physics/BoxCollider.hpp"

#include <cstring>

#include "engine/Transform.hpp"

namespace engine {

void BoxCollider::ComputeShape(WorldShape& shape) const {
  const Transform& t = GetTransform();
  const Quat r = t.Rotation();
  // Most boxes only slide: the axes worked out last time stand while the rotation is the same
  // to the bit.
  if (shape.type != ShapeType::Box || std::memcmp(&r, &axesOf_, sizeof r) != 0) {
    axesOf_ = r;
    axes_[0] = r * Vec3::Right();
    axes_[1] = r * Vec3::Up();
    axes_[2] = r * Vec3::Forward();
  }
  const Vec3* axes = axes_;
  Vec3 half = Vec3::Scale(t.LossyScale(), size_) * 0.5f;
  shape.SetBox(t.TransformPoint(Center()), axes, half);
}

}  // namespace engine
