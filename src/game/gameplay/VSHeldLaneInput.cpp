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
  if (!InRange(lane)) return;
  down_[Index(lane)] = true;
  if (InputOn(mapping)) Press(lane, manager);
}

void VSHeldLaneInput::LaneUp(int lane, ZRGameManager* manager) {
  if (!InRange(lane)) return;
  down_[Index(lane)] = false;
  EndPress(lane, manager);
}

void VSHeldLaneInput::ReleaseHeld(ZRGameManager* manager) {
  for (int lane = 0; lane < kLaneCount; ++lane) LaneUp(lane, manager);
}

void VSHeldLaneInput::KeepPressing(ZRGameManager* manager, const VSPlayerTankInputSystem* mapping) {
  const bool on = InputOn(mapping);
  for (int lane = 0; lane < kLaneCount; ++lane) {
    if (!on)
      EndPress(lane, manager);
    else if (down_[Index(lane)])
      Press(lane, manager);
  }
}

void VSHeldLaneInput::OnDisable() { ReleaseHeld(ZRGameManager::ExistingInstance()); }

void VSHeldLaneInput::Press(int lane, ZRGameManager* manager) {
  if (!manager) return;
  manager->PressTank(lane, source_);
  pressing_[Index(lane)] = true;
}

void VSHeldLaneInput::EndPress(int lane, ZRGameManager* manager) {
  if (!pressing_[Index(lane)]) return;
  pressing_[Index(lane)] = false;
  if (manager) manager->ReleaseTank(lane, source_);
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
