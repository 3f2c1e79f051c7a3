#pragma once
// Base of the box and sphere colliders. A collider follows its object's transform (world
// position, rotation, lossy scale) and takes part in the physics step while it is enabled on an
// active object. Triggers report OnTriggerEnter and are never pushed; solid colliders report
// OnCollisionEnter and are pushed apart when a non-kinematic rigid body is involved.
#include <cstdint>

#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Transform.hpp"
#include "engine/physics/Geometry.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine {

class PhysicsSystem;

class Collider : public Component {
 public:
  ~Collider() override;

  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool on) { isTrigger_ = on; }
  // Offset from the object's origin, in the object's local space.
  Vec3 Center() const { return center_; }
  void SetCenter(Vec3 c);

  // The nearest live rigid body on this object or one of its parents, or null.
  Rigidbody* AttachedRigidbody() const {
    if (transform_ && bodyEpoch_ == Rigidbody::Epoch() && bodyParent_ == transform_->Parent())
      return body_;
    return FindRigidbody();
  }
  // The collider's shape in world space, brought up to date with the transform.
  const WorldShape& Shape() const {
    if (transform_ && !shapeDirty_ && transform_->Version() == shapeVersion_) return shape_;
    return RefreshShape();
  }

  void OnEnable() final;
  void OnDisable() final;

 protected:
  // Writes the shape in world space over the last one.
  virtual void ComputeShape(WorldShape& shape) const = 0;
  void MarkShapeDirty() { shapeDirty_ = true; }

 private:
  friend class PhysicsSystem;
  Vec3 center_;
  bool isTrigger_ = false;

  const WorldShape& RefreshShape() const;
  Rigidbody* FindRigidbody() const;

  mutable const Transform* transform_ = nullptr;  // the owner's, kept once first read
  mutable WorldShape shape_;
  mutable unsigned shapeVersion_ = 0;
  mutable bool shapeDirty_ = true;

  mutable Rigidbody* body_ = nullptr;  // cache, checked against the parent and body epoch
  mutable const Transform* bodyParent_ = nullptr;
  mutable std::uint64_t bodyEpoch_ = 0;

  PhysicsSystem* system_ = nullptr;  // set while registered
  int slot_ = -1;
};

}  // namespace engine
