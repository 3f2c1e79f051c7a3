#include "game/input/TankInputFixture.hpp"

#include <algorithm>

#include "core/TovuGameCore.hpp"

namespace tank_input_test {

using namespace engine;
using Kind = PointerEvent::Kind;

const char* DeviceName(Device device) {
  switch (device) {
    case Device::Mouse:
      return "Mouse";
    case Device::Touch:
      return "Touch";
    case Device::Pen:
      return "Pen";
  }
  return "?";
}

int Recorded::Count(const std::string& name) const {
  return static_cast<int>(std::count(events.begin(), events.end(), name));
}

TankInputWorld::TankInputWorld() {
  tovu::TovuGameCore::SetState(tovu::TovuGameCore::CoreState::LoadedAllSystems);
  parts = content::AddGameInput(*Engine::Get().ActiveScene());
}

void TankInputWorld::StartPlay() {
  StartManager();
  world.Step(10);  // the starter needs 8 frames
  // A failed assertion leaves this function only; the calling test carries on.
  ASSERT_TRUE(parts.gestures->Enabled());
  ASSERT_EQ(Mapping().SubscribedTo(), parts.gestures.Get());
  EnterGame();
  world.StepSeconds(0.3);
}

void TankInputWorld::Send(Kind kind, Vec2 p, Device device) {
  InputSystem& in = Input();
  switch (device) {
    case Device::Mouse:
      if (kind == Kind::Move)
        in.InjectMouseMove(p);
      else
        in.InjectMouseButton(MouseButton::Left, kind == Kind::Down, p);
      break;
    case Device::Touch:
      // One fixed finger id ties a press, its moves and its lift together as one touch.
      in.InjectTouch(kind, 4, p);
      break;
    case Device::Pen:
      in.InjectPen(kind, p, kind == Kind::Up ? 0.0f : 0.7f);
      break;
  }
  world.Step();
}

void TankInputWorld::Down(Vec2 p, Device device) { Send(Kind::Down, p, device); }
void TankInputWorld::Move(Vec2 p, Device device) { Send(Kind::Move, p, device); }
void TankInputWorld::Up(Vec2 p, Device device) { Send(Kind::Up, p, device); }

void TankInputWorld::Stroke(Vec2 from, Vec2 to, int steps, Device device) {
  Down(from, device);
  // Counting from 1 puts the last move on `to`: 5 steps land at 0.2, 0.4, 0.6, 0.8 and 1. With 0
  // steps there is just a press and a lift.
  for (int i = 1; i <= steps; ++i)
    Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)), device);
  Up(to, device);
}

void TankInputWorld::Key(engine::Key key, bool down) {
  Input().InjectKey(key, down);
  world.Step();
}

void TankInputWorld::RecordMapping() {
  auto r = recorded;
  Mapping().OnPressStarted += [r] { r->events.push_back("start"); };
  Mapping().OnPressing += [r] { r->events.push_back("pressing"); };
  Mapping().OnPressEnd += [r] { r->events.push_back("end"); };
  Mapping().OnSwiped +=
      [r](vs::VSPlayerTankInputSystem::SwipeType s) { r->events.emplace_back(vs::ToString(s)); };
}

}  // namespace tank_input_test
