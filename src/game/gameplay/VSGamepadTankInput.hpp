#pragma once
// Gamepad play beside touch and keys: the X, Y and B face buttons press and hold the tank of
// the left, middle and right lane (held keeps firing, a short press fires once, as the keys
// do), the d-pad or the left stick swipes the towers round, and Start pauses play and resumes
// it. Everything goes through the gameplay manager's own press, swipe and pause operations,
// gated by the tank input mapping as a pointer is: while the mapping is Disabled the buttons
// press nothing, and switching it off in the middle of a press ends it. A (the bottom face
// button) is left to the menus, where it presses the focused button.
#include <SDL.h>

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "game/gameplay/GameplayTypes.hpp"

namespace vs {

class VSPlayerTankInputSystem;
class ZRGameManager;

class VSGamepadTankInput : public engine::Component {
 public:
  static constexpr SDL_GameControllerButton LaneButtons[kLaneCount] = {
      SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_B};
  static constexpr SDL_GameControllerButton PauseButton = SDL_CONTROLLER_BUTTON_START;

  // The mapping whose state gates the buttons: when not set, the one on this object, else the
  // gameplay manager's.
  engine::Ref<VSPlayerTankInputSystem> target;

  // The lane whose button is held (the last one pressed), or -1.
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
  bool pressing_ = false;  // the manager has been told of the held button's press
};

}  // namespace vs
