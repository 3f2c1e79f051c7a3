#pragma once
// Keyboard play beside touch: keys 1, 2 and 3 press and hold the tank of that lane, the left
// and right arrows swipe the towers round, and Esc pauses play and resumes it (the holding and
// gating rules are the held-lane input's).
#include <SDL.h>

#include "game/gameplay/GameplayTypes.hpp"
#include "game/gameplay/VSHeldLaneInput.hpp"

namespace vs {

class VSKeyboardTankInput : public VSHeldLaneInput {
 public:
  VSKeyboardTankInput() : VSHeldLaneInput(LaneSource::Keys) {}

  static constexpr SDL_Keycode LaneKeys[kLaneCount] = {SDLK_1, SDLK_2, SDLK_3};
  static constexpr SDL_Keycode PauseKey = SDLK_ESCAPE;

  void Update() override;
};

}  // namespace vs
