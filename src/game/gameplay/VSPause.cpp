#include "game/gameplay/VSPause.hpp"

#include "engine/Time.hpp"
#include "game/gameplay/Level.hpp"
#include "game/gameplay/VSPlayerTankInputSystem.hpp"

namespace vs {

void VSPause::SetPaused(bool value, VSPlayerTankInputSystem* mapping) {
  paused_ = value;
  SetInputEnabled(mapping, !value);
  engine::Time::SetTimeScale(value ? 0.0f : 1.0f);
}

void VSPause::SetGamePlayHeld(bool value, Level* level) {
  gamePlayHeld_ = value;
  if (level) level->PauseLevel(value);
}

void VSPause::SetInputEnabled(VSPlayerTankInputSystem* mapping, bool value) {
  if (mapping)
    mapping->SetCurrentState(value ? VSPlayerTankInputSystem::State::Enabled
                                   : VSPlayerTankInputSystem::State::Disabled);
}

}  // namespace vs
