#include "engine/physics/Rigidbody.hpp"

#include <algorithm>

#include "engine/Transform.hpp"
#include "engine/physics/PhysicsSystem.hpp"

namespace engine {
namespace {
// Moment of inertia per unit of mass: a unit cube's. Debris only has to look right.
constexpr float kInertiaPerMass = 1.0f / 6.0f;
// Keeps the inverses below finite when mass is zero or negative.
constexpr float kMinMass = 1e-6f;
}  // namespace

Rigidbody::~Rigidbody() {
  if (system_ && system_ == PhysicsSystem::Current()) system_->Unregister(*this);
  ++epoch_;
}

float Rigidbody::InverseMass() const {
  // Zero acts as infinite mass: no impulse can change a kinematic body's velocity.
  return isKinematic ? 0.0f : 1.0f / std::max(mass, kMinMass);
}
float Rigidbody::InverseInertia() const {
  // No kinematic case here, since AddTorque returns before using it. Mass 2 gives 1 / (2 / 6) = 3.
  return 1.0f / (std::max(mass, kMinMass) * kInertiaPerMass);
}

void Rigidbody::AddForce(Vec3 f, ForceMode mode) {
  if (isKinematic) return;
  switch (mode) {
    case ForceMode::Force:
      // Stored as an acceleration, using the mass at the time of the call. A force of 10 on mass 2
      // adds 5, which a 0.02 step turns into 0.1 of velocity; as an Impulse it would add the whole
      // 5.
      force_ += f * InverseMass();
      break;
    case ForceMode::Acceleration:
      force_ += f;
      break;
    case ForceMode::Impulse:
      deltaV_ += f * InverseMass();
      break;
    case ForceMode::VelocityChange:
      deltaV_ += f;
      break;
  }
}

void Rigidbody::AddTorque(Vec3 t, ForceMode mode) {
  if (isKinematic) return;
  switch (mode) {
    case ForceMode::Force:
      torque_ += t * InverseInertia();
      break;
    case ForceMode::Acceleration:
      torque_ += t;
      break;
    case ForceMode::Impulse:
      deltaW_ += t * InverseInertia();
      break;
    case ForceMode::VelocityChange:
      deltaW_ += t;
      break;
  }
}

void Rigidbody::AddExplosionForce(float explosionForce, Vec3 explosionPosition,
                                  float explosionRadius, float upwardsModifier, ForceMode mode) {
  Vec3 p = Position();
  float distance = Vec3::Distance(p, explosionPosition);
  float falloff = 1;
  if (explosionRadius > 0) {
    if (distance >= explosionRadius) return;
    // At distance 3 of radius 4 a quarter of the force is left.
    falloff = 1 - distance / explosionRadius;
  }
  // The lowered centre only tilts the direction; the falloff above keeps the true distance.
  Vec3 from = explosionPosition - Vec3::Up() * upwardsModifier;
  Vec3 dir = (p - from).Normalized();
  if (dir.SqrLength() == 0) dir = Vec3::Up();  // right at the centre: straight up
  AddForce(dir * (explosionForce * falloff), mode);
}

void Rigidbody::MovePosition(Vec3 position) {
  movePosition_ = position;
  hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(Quat rotation) {
  moveRotation_ = rotation.Normalized();
  hasMoveRotation_ = true;
}

Vec3 Rigidbody::Position() const { return GetTransform().Position(); }
Quat Rigidbody::Rotation() const { return GetTransform().Rotation(); }

void Rigidbody::ClearPending() {
  force_ = deltaV_ = torque_ = deltaW_ = Vec3{};
  hasMovePosition_ = hasMoveRotation_ = false;
}

void Rigidbody::Integrate(float dt, Vec3 gravity) {
  Transform& t = GetTransform();
  if (isKinematic) {
    if (hasMovePosition_) t.SetPosition(movePosition_);
    if (hasMoveRotation_) t.SetRotation(moveRotation_);
    // Also drops forces queued before the body was made kinematic.
    ClearPending();
    return;
  }
  Vec3 accel = force_;
  if (useGravity) accel += gravity;
  velocity += accel * dt + deltaV_;
  // Without the floor, a large drag would reverse the motion: drag 60 at a 0.02 step gives 1 - 1.2
  // = -0.2.
  velocity *= std::max(0.0f, 1 - drag * dt);
  angularVelocity += torque_ * dt + deltaW_;
  angularVelocity *= std::max(0.0f, 1 - angularDrag * dt);
  float spin = angularVelocity.Length();
  if (spin > maxAngularVelocity && spin > 0) {
    angularVelocity *= maxAngularVelocity / spin;
    spin = maxAngularVelocity;
  }
  bool moves = velocity.SqrLength() > 0;
  bool turns = spin > 0;
  // A requested position replaces this step's travel but leaves the velocity as it is, so the body
  // carries on from there next step.
  if (hasMovePosition_)
    t.SetPosition(movePosition_);
  else if (moves)
    t.SetPosition(t.Position() + velocity * dt);
  // The step's turn multiplies from the left, so it is about world axes.
  if (hasMoveRotation_)
    t.SetRotation(moveRotation_);
  else if (turns)
    t.SetRotation(Quat::AngleAxis(spin * dt * kRad2Deg, angularVelocity) * t.Rotation());
  ClearPending();
}

void Rigidbody::OnEnable() {
  ++epoch_;
  if (auto* s = PhysicsSystem::Current()) s->Register(*this);
}

void Rigidbody::OnDisable() {
  ++epoch_;
  ClearPending();
  if (system_) system_->Unregister(*this);
}

}  // namespace engine
