#pragma once
// A rigid body: the physics step moves its object by velocity and angular velocity (semi-
// implicit Euler), with gravity, drag and the forces added since the last step. A kinematic body
// is moved only by its transform or MovePosition/MoveRotation and pushes others without being
// pushed. Colliders on the body's object and on its children move with it.
#include <cstdint>

#include "engine/Component.hpp"
#include "engine/Math.hpp"

namespace engine {

class PhysicsSystem;

enum class ForceMode {
  Force,           // mass-dependent, over the step (newtons)
  Acceleration,    // mass-independent, over the step
  Impulse,         // mass-dependent, at once
  VelocityChange,  // mass-independent, at once
};

class Rigidbody : public Component {
 public:
  ~Rigidbody() override;

  float mass = 1;
  float drag = 0;             // per second, slows the velocity
  float angularDrag = 0.05f;  // per second, slows the spin
  bool useGravity = true;
  bool isKinematic = false;
  Vec3 velocity;
  Vec3 angularVelocity;  // radians per second about world axes
  float maxAngularVelocity = 7;

  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  // Pushes the body away from explosionPosition: full force at the centre, falling off
  // linearly to nothing at explosionRadius (a radius of 0 pushes at full force everywhere).
  // upwardsModifier lowers the centre the push comes from, so bodies are thrown upwards too.
  void AddExplosionForce(float explosionForce, Vec3 explosionPosition, float explosionRadius,
                         float upwardsModifier = 0, ForceMode mode = ForceMode::Force);
  // Where the body will be after the next step (kinematic bodies move there; others jump).
  void MovePosition(Vec3 position);
  void MoveRotation(Quat rotation);

  Vec3 Position() const;
  Quat Rotation() const;

  // Bumped whenever a body comes alive or leaves, so colliders re-find theirs.
  static std::uint64_t Epoch() { return epoch_; }

  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class PhysicsSystem;
  void Integrate(float dt, Vec3 gravity);
  float InverseMass() const;
  float InverseInertia() const;
  void ClearPending();

  Vec3 force_, deltaV_, torque_, deltaW_;
  bool hasMovePosition_ = false, hasMoveRotation_ = false;
  Vec3 movePosition_;
  Quat moveRotation_;

  PhysicsSystem* system_ = nullptr;
  int slot_ = -1;
  static inline std::uint64_t epoch_ = 1;
};

}  // namespace engine
