#pragma once
// Keyboard play beside touch: keys 1, 2 and 3 press and hold the tank of that lane (letting go
// fires as a tap would; the last key pressed holds the press, and letting it go hands a fresh
// press to a lane key still held), the left and right arrows swipe the towers round, and Esc
// pauses play and resumes it. Everything goes through the gameplay manager's own press, swipe
// and pause operations, gated by the tank input mapping as a pointer is: while the mapping is
// Disabled the keys press nothing, and switching it off in the middle of a press ends it.
#include <SDL.h>

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "game/gameplay/GameplayTypes.hpp"

namespace vs {

class VSPlayerTankInputSystem;
class ZRGameManager;

class VSKeyboardTankInput : public engine::Component {
 public:
  static constexpr SDL_Keycode LaneKeys[kLaneCount] = {SDLK_1, SDLK_2, SDLK_3};
  static constexpr SDL_Keycode PauseKey = SDLK_ESCAPE;

  // The mapping whose state gates the keys: when not set, the one on this object, else the
  // gameplay manager's.
  engine::Ref<VSPlayerTankInputSystem> target;

  // The lane whose key is held (the last one pressed), or -1.
  int HeldLane() const { return heldLane_; }

  void Update() override;
  // A press still held ends with the component.
  void OnDisable() override;

 private:
  VSPlayerTankInputSystem* Mapping(ZRGameManager* manager);
  void Press(ZRGameManager* manager);
  void EndPress(ZRGameManager* manager);
  static void TogglePause(ZRGameManager* manager);

  int heldLane_ = -1;
  bool pressing_ = false;  // the manager has been told of the held key's press
};

}  // namespace vs
