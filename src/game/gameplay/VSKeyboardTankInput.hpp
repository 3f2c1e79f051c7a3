#pragma once
// Keyboard play beside touch: keys 1, 2 and 3 press and hold the tank of that lane, the left
// and right arrows swipe the towers round, and Esc pauses play and resumes it (the holding and
// gating rules are the held-lane input's).
#include "engine/input/Key.hpp"
#include "game/gameplay/GameplayTypes.hpp"
#include "game/gameplay/VSHeldLaneInput.hpp"

namespace vs {

class VSKeyboardTankInput : public VSHeldLaneInput {
 public:
  VSKeyboardTankInput() : VSHeldLaneInput(LaneSource::Keys) {}

  static constexpr engine::Key LaneKeys[kLaneCount] = {engine::Key::Num1, engine::Key::Num2,
                                                       engine::Key::Num3};
  static constexpr engine::Key PauseKey = engine::Key::Escape;

  void Update() override;
};

}  // namespace vs
