#pragma once
// A projectile: flies down its lane away from the tanks in its tower's colour, and goes back to
// the pool past depth 27 or on hitting the stone backstop. Walls, coins and pick-ups catch it
// themselves.
#include <array>

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/SceneObject.hpp"
#include "game/gameplay/GameplayTypes.hpp"

namespace vs {

class VSFire : public engine::Component {
 public:
  static constexpr float BaseSpeed = 10;  // units per second, before the speed buff
  static constexpr float MaxDepth = 27;

  int damage = 0;
  VSColor color = VSColor::Blue;
  std::array<engine::Ref<engine::SceneObject>, kLaneCount> particel;  // one effect per colour
  engine::Ref<engine::SceneObject> currentParticel;

  // Shows the colour's effect and takes the colour.
  void Init(VSColor c);
  // Back to the pool.
  void Deactivate();

  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnDisable() override;

 private:
  engine::Quat headingOf_{0, 0, 0, 0};  // no rotation: the first frame works the heading out
  engine::Vec3 heading_;
};

}  // namespace vs
