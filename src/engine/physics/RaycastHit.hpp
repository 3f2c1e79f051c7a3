#pragma once
// One ray-cast hit: where, the surface normal there, how far along the ray, and what was hit.
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "engine/physics/Collider.hpp"

namespace engine {

class Rigidbody;
class SceneObject;
class Transform;

struct RaycastHit {
  Vec3 point;
  Vec3 normal;
  float distance = 0;
  Ref<Collider> collider;  // tests false once the collider is destroyed

  Collider* GetCollider() const { return collider.Get(); }
  Transform* GetTransform() const { return collider ? &collider->GetTransform() : nullptr; }
  SceneObject* GetObject() const { return collider ? &collider->Owner() : nullptr; }
  Rigidbody* GetRigidbody() const { return collider ? collider->AttachedRigidbody() : nullptr; }
};

}  // namespace engine
