#pragma once
// What the keys and a gamepad share as ways to play beside touch: a lane's button presses and
// holds the tank of that lane (letting go fires as a tap would; the last button pressed holds
// the press, and letting it go hands a fresh press to a lane button still held), and a pause
// button pauses play and resumes it. Everything goes through the gameplay manager's own press
// and pause operations, gated by the tank input mapping as a pointer is: while the mapping is
// Disabled the buttons press nothing, and switching it off in the middle of a press ends it.
// Each device reads its own events and tells this base what went down and up.
#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "game/gameplay/GameplayTypes.hpp"

namespace vs {

class VSPlayerTankInputSystem;
class ZRGameManager;

class VSHeldLaneInput : public engine::Component {
 public:
  // The mapping whose state gates the buttons: when not set, the one on this object, else the
  // gameplay manager's.
  engine::Ref<VSPlayerTankInputSystem> target;

  // The lane whose button is held (the last one pressed), or -1.
  int HeldLane() const { return heldLane_; }

  // A press still held ends with the component.
  void OnDisable() override;

 protected:
  VSPlayerTankInputSystem* Mapping(ZRGameManager* manager);
  static bool InputOn(const VSPlayerTankInputSystem* mapping);

  // A lane's button went down: it takes the press over, as sliding onto another tank does.
  void LaneDown(int lane, ZRGameManager* manager, const VSPlayerTankInputSystem* mapping);
  // A lane's button went up; `stillHeld(other)` says whether another lane's button is down.
  template <typename StillHeld>
  void LaneUp(int lane, ZRGameManager* manager, StillHeld stillHeld) {
    if (lane != heldLane_) return;
    heldLane_ = -1;
    EndPress(manager);
    for (int other = 0; other < kLaneCount; ++other)
      if (stillHeld(other)) heldLane_ = other;
  }
  // The held lane lets go without an event (a device pulled out).
  void ReleaseHeld(ZRGameManager* manager);
  // The end of the frame: a held button keeps pressing, as a pointer press goes on while it is
  // down, and input switched off mid-press (pause, end of the level) ends it.
  void KeepPressing(ZRGameManager* manager, const VSPlayerTankInputSystem* mapping);
  static void TogglePause(ZRGameManager* manager);

 private:
  void Press(ZRGameManager* manager);
  void EndPress(ZRGameManager* manager);

  int heldLane_ = -1;
  bool pressing_ = false;  // the manager has been told of the held button's press
};

}  // namespace vs
