#pragma once
// The gameplay test scene (three lanes, tanks, camera, UI manager) with the game's input built
// on it as the game scene has it: event system, UI input module, pointer bindings, gesture
// controller, delayed starter, tank input mapping and keyboard. Start-up counts as done, so the
// mapping subscribes as soon as the gesture controller exists.
//
// Pointer helpers send one synthetic sample each and step one frame, for the mouse, a finger
// or the pen alike. The events the mapping raises are recorded.
#include <memory>
#include <string>
#include <vector>

// The fixture hands its tests the types they drive (the includes it keeps).
#include "content/game/GameInput.hpp"
#include "game/gameplay/GameplayFixture.hpp"
#include "game/gameplay/VSKeyboardTankInput.hpp"  // IWYU pragma: keep
#include "game/gameplay/VSPlayerTankInputSystem.hpp"
#include "input/PointerInputManager.hpp"    // IWYU pragma: keep
#include "input/TovuGestureController.hpp"  // IWYU pragma: keep

namespace tank_input_test {

enum class Device { Mouse, Touch, Pen };
const char* DeviceName(Device device);

// Shared with the handlers, so a release raised while the world is torn down finds it alive.
struct Recorded {
  std::vector<std::string> events;
  int Count(const std::string& name) const;
};

class TankInputWorld : public gameplay_test::GameplayWorld {
 protected:
  TankInputWorld();

  // Manager, lobby, input switched on by the starter, then play; every tank's last shot is old
  // enough for a new one.
  void StartPlay();

  void Down(engine::Vec2 p, Device device = Device::Mouse);
  void Move(engine::Vec2 p, Device device = Device::Mouse);
  void Up(engine::Vec2 p, Device device = Device::Mouse);
  // Down at from, then steps of `steps` frames towards to, then up at to.
  void Stroke(engine::Vec2 from, engine::Vec2 to, int steps, Device device = Device::Mouse);
  void Key(engine::Key key, bool down);
  // Records the mapping's four events as "start", "pressing", "end", "Left"/"Right".
  void RecordMapping();

  vs::VSPlayerTankInputSystem& Mapping() { return *parts.tankInput; }
  std::array<int, 3> Colors() {
    return {Tank(0).NumberCollor(), Tank(1).NumberCollor(), Tank(2).NumberCollor()};
  }
  int Shots() { return Tank(0).ShotCount() + Tank(1).ShotCount() + Tank(2).ShotCount(); }

  content::GameInputParts parts;
  std::shared_ptr<Recorded> recorded = std::make_shared<Recorded>();

 private:
  void Send(engine::PointerEvent::Kind kind, engine::Vec2 p, Device device);
};

}  // namespace tank_input_test
