#pragma once
// A floating pick-up that carries a buff: it bobs along a height curve (played backwards,
// looping), drifts forward at 2 units per second and grants its buff when a tank touches it.
#include <optional>

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/SceneObject.hpp"
#include "engine/anim/AnimationCurve.hpp"
#include "game/buffs/VSBuff.hpp"

namespace vs {

class VSBuffObjects : public engine::Component {
 public:
  engine::AnimationCurve postY;           // height over time
  engine::Ref<engine::SceneObject> mesh;  // the visible mesh
  std::optional<VSBuff> buff;             // a copy of the granted buff, once Init ran

  void Init(const VSBuff& b);
  // Each read steps the curve time back by one physics step, wrapping to the curve's end.
  float CurrentTime();

  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  float currentTime = 0;
  bool granted_ = false;
};

}  // namespace vs
