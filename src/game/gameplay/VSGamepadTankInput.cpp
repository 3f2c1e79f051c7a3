#include "game/gameplay/VSGamepadTankInput.hpp"

#include "engine/Math.hpp"
#include "engine/input/GamepadSystem.hpp"
#include "game/gameplay/VSPlayerTankInputSystem.hpp"
#include "game/gameplay/ZRGameManager.hpp"

namespace vs {

namespace {
int LaneOfGamepadButton(engine::GamepadButton button) {
  for (int lane = 0; lane < kLaneCount; ++lane)
    if (VSGamepadTankInput::LaneButtons[lane] == button) return lane;
  return -1;
}
}  // namespace

void VSGamepadTankInput::Update() {
  auto* pad = engine::GamepadSystem::Current();
  if (!pad) return;
  ZRGameManager* manager = ZRGameManager::ExistingInstance();
  VSPlayerTankInputSystem* mapping = Mapping(manager);

  // In arrival order, so a button pressed and let go within one frame is still a tap.
  for (const engine::GamepadEvent& e : pad->FrameEvents()) {
    if (e.kind != engine::GamepadEvent::Kind::Button) continue;
    if (e.button == PauseButton) {
      if (e.down) TogglePause(manager);
      continue;
    }
    const int lane = LaneOfGamepadButton(e.button);
    if (lane < 0) continue;
    if (e.down)
      LaneDown(lane, manager, mapping);
    else
      LaneUp(lane, manager);
  }
  // A pad pulled out lets its buttons go without an event per button.
  for (int lane = 0; lane < kLaneCount; ++lane)
    if (LaneHeld(lane) && !pad->GetButton(LaneButtons[static_cast<std::size_t>(lane)]))
      LaneUp(lane, manager);

  // The d-pad or the stick, once per push: holding it does not spin the towers round.
  if (mapping) {
    if (pad->GetDirectionDown(engine::GamepadDirection::Left))
      mapping->InstanceOnSwiped(engine::Vec2{-1, 0});
    if (pad->GetDirectionDown(engine::GamepadDirection::Right))
      mapping->InstanceOnSwiped(engine::Vec2{1, 0});
  }
  KeepPressing(manager, mapping);
}

}  // namespace vs
