#pragma once
// Gamepad play beside touch and keys: the X, Y and B face buttons press and hold the tank of
// the left, middle and right lane (held keeps firing, a short press fires once, as the keys
// do), the d-pad or the left stick swipes the towers round, and Start pauses play and resumes
// it (the holding and gating rules are the held-lane input's). A (the bottom face button) is
// left to the menus, where it presses the focused button.
#include "engine/input/Gamepad.hpp"
#include "game/gameplay/GameplayTypes.hpp"
#include "game/gameplay/VSHeldLaneInput.hpp"

namespace vs {

class VSGamepadTankInput : public VSHeldLaneInput {
 public:
  VSGamepadTankInput() : VSHeldLaneInput(LaneSource::Gamepad) {}

  static constexpr engine::GamepadButton LaneButtons[kLaneCount] = {
      engine::GamepadButton::X, engine::GamepadButton::Y, engine::GamepadButton::B};
  static constexpr engine::GamepadButton PauseButton = engine::GamepadButton::Start;

  void Update() override;
};

}  // namespace vs
