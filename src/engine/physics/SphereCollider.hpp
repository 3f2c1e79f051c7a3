#pragma once
// A sphere: radius in the object's local space, scaled by the largest axis of the lossy scale.
#include "engine/physics/Collider.hpp"

namespace engine {

class SphereCollider : public Collider {
 public:
  SphereCollider() = default;
  explicit SphereCollider(float radius, Vec3 center = {}, bool trigger = false) : radius_(radius) {
    SetCenter(center);
    SetIsTrigger(trigger);
  }

  float Radius() const { return radius_; }
  void SetRadius(float r) {
    radius_ = r;
    MarkShapeDirty();
  }

 protected:
  void ComputeShape(WorldShape& shape) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
