#include "game/gameplay/VSKeyboardTankInput.hpp"

#include "engine/Math.hpp"
#include "engine/input/InputSystem.hpp"
#include "game/gameplay/VSPlayerTankInputSystem.hpp"
#include "game/gameplay/ZRGameManager.hpp"

namespace vs {

namespace {
int LaneOfKey(engine::Key key) {
  for (int lane = 0; lane < kLaneCount; ++lane)
    if (VSKeyboardTankInput::LaneKeys[lane] == key) return lane;
  return -1;
}
}  // namespace

void VSKeyboardTankInput::Update() {
  auto* input = engine::InputSystem::Current();
  if (!input) return;
  ZRGameManager* manager = ZRGameManager::ExistingInstance();
  VSPlayerTankInputSystem* mapping = Mapping(manager);

  // In arrival order, so a key pressed and let go within one frame is still a tap.
  for (const engine::KeyEvent& e : input->FrameKeyEvents()) {
    if (e.key == PauseKey) {
      if (e.down) TogglePause(manager);
      continue;
    }
    if (e.key == engine::Key::Left || e.key == engine::Key::Right) {
      if (e.down && mapping)
        mapping->InstanceOnSwiped(engine::Vec2{e.key == engine::Key::Right ? 1.0f : -1.0f, 0});
      continue;
    }
    const int lane = LaneOfKey(e.key);
    if (lane < 0) continue;
    if (e.down)
      LaneDown(lane, manager, mapping);
    else
      LaneUp(lane, manager);
  }
  KeepPressing(manager, mapping);
}

}  // namespace vs
