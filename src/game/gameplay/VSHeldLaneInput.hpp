#pragma once
// What the keys and a gamepad share as ways to play beside touch: each lane's button presses and
// holds the tank of that lane, on its own (two buttons held charge two tanks; letting one go
// fires that tank as a tap would), and a pause button pauses play and resumes it. Everything
// goes through the gameplay manager's own press and pause operations, gated by the tank input
// mapping as a pointer is: while the mapping is Disabled the buttons press nothing, and switching
// it off in the middle of a press ends it. Each device reads its own events and tells this base
// what went down and up.
#include <array>

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "game/gameplay/GameplayTypes.hpp"
#include "game/gameplay/VSLaneInput.hpp"

namespace vs {

class VSPlayerTankInputSystem;
class ZRGameManager;

class VSHeldLaneInput : public engine::Component {
 public:
  // The mapping whose state gates the buttons: when not set, the one on this object, else the
  // gameplay manager's.
  engine::Ref<VSPlayerTankInputSystem> target;

  // Whether the lane's button is down.
  bool LaneHeld(int lane) const { return InRange(lane) && down_[Index(lane)]; }

  // A press still held ends with the component.
  void OnDisable() override;

 protected:
  explicit VSHeldLaneInput(LaneSource source) : source_(source) {}

  VSPlayerTankInputSystem* Mapping(ZRGameManager* manager);
  static bool InputOn(const VSPlayerTankInputSystem* mapping);

  // A lane's button went down: its tank charges beside any other held.
  void LaneDown(int lane, ZRGameManager* manager, const VSPlayerTankInputSystem* mapping);
  // A lane's button went up: its tank fires as a release does.
  void LaneUp(int lane, ZRGameManager* manager);
  // Every held button lets go without an event (a device pulled out).
  void ReleaseHeld(ZRGameManager* manager);
  // The end of the frame: a held button keeps pressing, as a pointer press goes on while it is
  // down, and input switched off mid-press (pause, end of the level) ends it.
  void KeepPressing(ZRGameManager* manager, const VSPlayerTankInputSystem* mapping);
  static void TogglePause(ZRGameManager* manager);

 private:
  static bool InRange(int lane) { return lane >= 0 && lane < kLaneCount; }
  static std::size_t Index(int lane) { return static_cast<std::size_t>(lane); }
  void Press(int lane, ZRGameManager* manager);
  void EndPress(int lane, ZRGameManager* manager);

  LaneSource source_;
  std::array<bool, kLaneCount> down_{};      // the device's button of each lane is down
  std::array<bool, kLaneCount> pressing_{};  // the manager has been told of that lane's press
};

}  // namespace vs
