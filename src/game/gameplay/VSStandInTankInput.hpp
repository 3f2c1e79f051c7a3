#pragma once
// Stand-in input until the touch gestures land: feeds the tank input mapping on the same
// object from the engine's input devices. A press (mouse button, finger or pen) starts and
// continues a press; lifting it ends the press, or is a swipe when it travelled more than
// SwipeDistance pixels mostly sideways. The left and right arrow keys swipe too.
#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"

namespace vs {

class VSPlayerTankInputSystem;

class VSStandInTankInput : public engine::Component {
 public:
  static constexpr float SwipeDistance = 60;  // logical pixels

  // The mapping fed; the one on this object when not set.
  engine::Ref<VSPlayerTankInputSystem> target;

  void Awake() override;
  void Update() override;

 private:
  VSPlayerTankInputSystem* Target();
  bool tracking_ = false;
  int pointerId_ = 0;
  int device_ = 0;
  engine::Vec2 start_;
};

}  // namespace vs
