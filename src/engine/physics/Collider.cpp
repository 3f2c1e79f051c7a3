#include "engine/physics/Collider.hpp"

#include "engine/SceneObject.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine {

Collider::~Collider() {
  // Normally gone already (OnDisable); never leave the system a dangling entry.
  if (system_ && system_ == PhysicsSystem::Current()) system_->Unregister(*this);
}

void Collider::SetCenter(Vec3 c) {
  center_ = c;
  shapeDirty_ = true;
}

const WorldShape& Collider::RefreshShape() const {
  transform_ = &GetTransform();
  shapeVersion_ = transform_->Version();
  ComputeShape(shape_);
  shapeDirty_ = false;
  return shape_;
}

Rigidbody* Collider::FindRigidbody() const {
  // Bodies come and go rarely (the epoch moves), and a reparented collider changes its parent;
  // an ancestor further up being moved elsewhere is not noticed until either happens.
  transform_ = &GetTransform();
  body_ = nullptr;
  for (const Transform* t = transform_; t; t = t->Parent()) {
    if (auto* b = t->Owner().GetComponent<Rigidbody>(); b && b->IsActiveAndEnabled()) {
      body_ = b;
      break;
    }
  }
  bodyEpoch_ = Rigidbody::Epoch();
  bodyParent_ = transform_->Parent();
  return body_;
}

void Collider::OnEnable() {
  shapeDirty_ = true;
  if (auto* s = PhysicsSystem::Current()) s->Register(*this);
}

void Collider::OnDisable() {
  if (system_) system_->Unregister(*this);
}

}  // namespace engine
