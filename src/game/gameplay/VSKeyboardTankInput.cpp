#include "game/gameplay/VSKeyboardTankInput.hpp"

#include "engine/SceneObject.hpp"
#include "engine/input/InputSystem.hpp"
#include "game/gameplay/VSPlayerTankInputSystem.hpp"
#include "game/gameplay/ZRGameManager.hpp"
#include "game/gameplay/ZRGameManagerSO.hpp"

namespace vs {

namespace {
int LaneOf(SDL_Keycode key) {
  for (int lane = 0; lane < kLaneCount; ++lane)
    if (VSKeyboardTankInput::LaneKeys[lane] == key) return lane;
  return -1;
}

bool InputOn(const VSPlayerTankInputSystem* mapping) {
  return !mapping || mapping->CurrentState() != VSPlayerTankInputSystem::State::Disabled;
}
}  // namespace

VSPlayerTankInputSystem* VSKeyboardTankInput::Mapping(ZRGameManager* manager) {
  if (!target) target = GetComponent<VSPlayerTankInputSystem>();
  if (!target && manager && manager->Settings()) return manager->Settings()->tanksInputSystem.Get();
  return target.Get();
}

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
    if (e.key == SDLK_LEFT || e.key == SDLK_RIGHT) {
      if (e.down && mapping)
        mapping->InstanceOnSwiped(engine::Vec2{e.key == SDLK_RIGHT ? 1.0f : -1.0f, 0});
      continue;
    }
    const int lane = LaneOf(e.key);
    if (lane < 0) continue;
    if (e.down) {
      // Another lane's key takes the press over, as sliding onto another tank does.
      heldLane_ = lane;
      if (InputOn(mapping)) Press(manager);
    } else if (lane == heldLane_) {
      heldLane_ = -1;
      EndPress(manager);
      // A lane key still held presses afresh, as if it had just gone down.
      for (int other = 0; other < kLaneCount; ++other)
        if (input->GetKey(LaneKeys[other])) heldLane_ = other;
    }
  }

  if (!InputOn(mapping)) {
    EndPress(manager);  // input switched off mid-press (pause, end of the level)
  } else if (heldLane_ >= 0) {
    Press(manager);  // a held key keeps pressing, as a pointer press goes on while it is down
  }
}

void VSKeyboardTankInput::OnDisable() {
  heldLane_ = -1;
  EndPress(ZRGameManager::ExistingInstance());
}

void VSKeyboardTankInput::Press(ZRGameManager* manager) {
  if (!manager || heldLane_ < 0) return;
  manager->PressTank(heldLane_);
  pressing_ = true;
}

void VSKeyboardTankInput::EndPress(ZRGameManager* manager) {
  if (!pressing_) return;
  pressing_ = false;
  if (manager) manager->OnPressEnd();
}

void VSKeyboardTankInput::TogglePause(ZRGameManager* manager) {
  // Only during play: after a level the result panels own the pause.
  if (!manager || manager->CurrentGameplayState() != GameplayState::Game) return;
  // A tutorial card holds the level and is the one modal on screen: its button closes it.
  if (manager->IsPauseGamePlay()) return;
  ZRGameManagerSO* settings = manager->Settings();
  if (!settings) return;
  if (manager->IsPause())
    settings->PauseUnPause();
  else
    settings->PauseGame();
}

}  // namespace vs
