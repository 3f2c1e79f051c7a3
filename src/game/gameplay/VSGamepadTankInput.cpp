#include "game/gameplay/VSGamepadTankInput.hpp"

#include "engine/SceneObject.hpp"
#include "engine/input/GamepadSystem.hpp"
#include "game/gameplay/VSPlayerTankInputSystem.hpp"
#include "game/gameplay/ZRGameManager.hpp"
#include "game/gameplay/ZRGameManagerSO.hpp"

namespace vs {

namespace {
int LaneOfGamepadButton(SDL_GameControllerButton button) {
  for (int lane = 0; lane < kLaneCount; ++lane)
    if (VSGamepadTankInput::LaneButtons[lane] == button) return lane;
  return -1;
}

bool GamepadInputOn(const VSPlayerTankInputSystem* mapping) {
  return !mapping || mapping->CurrentState() != VSPlayerTankInputSystem::State::Disabled;
}
}  // namespace

VSPlayerTankInputSystem* VSGamepadTankInput::Mapping(ZRGameManager* manager) {
  if (!target) target = GetComponent<VSPlayerTankInputSystem>();
  if (!target && manager && manager->Settings()) return manager->Settings()->tanksInputSystem.Get();
  return target.Get();
}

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
    if (e.down) {
      // Another lane's button takes the press over, as sliding onto another tank does.
      heldLane_ = lane;
      if (GamepadInputOn(mapping)) Press(manager);
    } else if (lane == heldLane_) {
      heldLane_ = -1;
      EndPress(manager);
      // A lane button still held presses afresh, as if it had just gone down.
      for (int other = 0; other < kLaneCount; ++other)
        if (pad->GetButton(LaneButtons[other])) heldLane_ = other;
    }
  }
  // A pad pulled out lets its buttons go without an event per button.
  if (heldLane_ >= 0 && !pad->GetButton(LaneButtons[heldLane_])) {
    heldLane_ = -1;
    EndPress(manager);
  }

  // The d-pad or the stick, once per push: holding it does not spin the towers round.
  if (mapping) {
    if (pad->GetDirectionDown(engine::GamepadDirection::Left))
      mapping->InstanceOnSwiped(engine::Vec2{-1, 0});
    if (pad->GetDirectionDown(engine::GamepadDirection::Right))
      mapping->InstanceOnSwiped(engine::Vec2{1, 0});
  }

  if (!GamepadInputOn(mapping)) {
    EndPress(manager);  // input switched off mid-press (pause, end of the level)
  } else if (heldLane_ >= 0) {
    Press(manager);  // a held button keeps pressing, as a pointer press goes on while it is down
  }
}

void VSGamepadTankInput::OnDisable() {
  heldLane_ = -1;
  EndPress(ZRGameManager::ExistingInstance());
}

void VSGamepadTankInput::Press(ZRGameManager* manager) {
  if (!manager || heldLane_ < 0) return;
  manager->PressTank(heldLane_);
  pressing_ = true;
}

void VSGamepadTankInput::EndPress(ZRGameManager* manager) {
  if (!pressing_) return;
  pressing_ = false;
  if (manager) manager->OnPressEnd();
}

void VSGamepadTankInput::TogglePause(ZRGameManager* manager) {
  // Only during play: after a level the result panels own the pause.
  if (!manager || manager->CurrentGameplayState() != GameplayState::Game) return;
  ZRGameManagerSO* settings = manager->Settings();
  if (!settings) return;
  if (manager->IsPause())
    settings->PauseUnPause();
  else
    settings->PauseGame();
}

}  // namespace vs
