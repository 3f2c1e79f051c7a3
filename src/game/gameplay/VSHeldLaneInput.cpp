/*
 * Turns button events from a device into presses on the gameplay manager. heldLane_ records the
 * button and pressing_ records whether the manager was told, so a lane can be held while input is
 * off. A device's Update passes its events on first and calls KeepPressing last.
 */
#include "game/gameplay/VSHeldLaneInput.hpp"

#include "engine/SceneObject.hpp"
#include "game/gameplay/VSPlayerTankInputSystem.hpp"
#include "game/gameplay/ZRGameManager.hpp"
#include "game/gameplay/ZRGameManagerSO.hpp"

namespace vs {

VSPlayerTankInputSystem* VSHeldLaneInput::Mapping(ZRGameManager* manager) {
  if (!target) target = GetComponent<VSPlayerTankInputSystem>();
  // Returned without being stored in target, so the manager's settings are asked again on each
  // call.
  if (!target && manager && manager->Settings()) return manager->Settings()->tanksInputSystem.Get();
  return target.Get();
}

bool VSHeldLaneInput::InputOn(const VSPlayerTankInputSystem* mapping) {
  return !mapping || mapping->CurrentState() != VSPlayerTankInputSystem::State::Disabled;
}

void VSHeldLaneInput::LaneDown(int lane, ZRGameManager* manager,
                               const VSPlayerTankInputSystem* mapping) {
  // Remembered even while input is off, so KeepPressing starts the press once the mapping is
  // enabled again.
  heldLane_ = lane;
  if (InputOn(mapping)) Press(manager);
}

void VSHeldLaneInput::ReleaseHeld(ZRGameManager* manager) {
  heldLane_ = -1;
  EndPress(manager);
}

void VSHeldLaneInput::KeepPressing(ZRGameManager* manager, const VSPlayerTankInputSystem* mapping) {
  if (!InputOn(mapping))
    EndPress(manager);
  else if (heldLane_ >= 0)
    Press(manager);
}

void VSHeldLaneInput::OnDisable() { ReleaseHeld(ZRGameManager::ExistingInstance()); }

void VSHeldLaneInput::Press(ZRGameManager* manager) {
  if (!manager || heldLane_ < 0) return;
  manager->PressTank(heldLane_);
  pressing_ = true;
}

void VSHeldLaneInput::EndPress(ZRGameManager* manager) {
  // Makes repeated calls harmless: the manager gets one OnPressEnd per press, however many paths
  // end it.
  if (!pressing_) return;
  pressing_ = false;
  if (manager) manager->OnPressEnd();
}

void VSHeldLaneInput::TogglePause(ZRGameManager* manager) {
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
