#pragma once
// An oriented box: size in the object's local space, scaled by the object's lossy scale.
#include "engine/physics/Collider.hpp"

namespace engine {

class BoxCollider : public Collider {
 public:
  BoxCollider() = default;
  explicit BoxCollider(Vec3 size, Vec3 center = {}, bool trigger = false) : size_(size) {
    SetCenter(center);
    SetIsTrigger(trigger);
  }

  Vec3 Size() const { return size_; }
  void SetSize(Vec3 s) {
    size_ = s;
    MarkShapeDirty();
  }

 protected:
  void ComputeShape(WorldShape& shape) const override;

 private:
  Vec3 size_{1, 1, 1};
  mutable Quat axesOf_;  // the rotation axes_ were worked out for
  mutable Vec3 axes_[3];
};

}  // namespace engine
