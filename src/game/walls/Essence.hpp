#pragma once
// Everything that comes down a lane: a wall, a coin or a buff pick-up. It advances every frame
// and reacts to what it touches (a projectile tagged "Fire", a tank tagged "Tank").
#include "engine/Component.hpp"
#include "engine/SceneObject.hpp"

namespace engine {
class Collider;
}

namespace vs {

class Essence : public engine::Component {
 public:
  void Update() override { Move(); }
  virtual void Init() {}
  virtual void Move() = 0;
  void OnTriggerEnter(engine::Collider& other) override;
  virtual void Collision(engine::SceneObject& other) = 0;

 protected:
  // One frame's advance along the object's own forward axis (towards the tanks).
  void Advance(float speed);
  // The same at `speed` less the slow-down of the active buffs.
  void AdvanceSlowed(float speed);
  // A pick-up that reaches a tank: a heavy pulse, counted as dealt with, gone, nothing granted.
  void PickupReachedTank();
  // One more object of the current level dealt with.
  static void CountDestroyed();
};

}  // namespace vs
