#include "game/ui/GameplayStatus.hpp"

#include "engine/EnumNames.hpp"

// The names of the enumerations this file names.
template <>
struct engine::EnumNames<vs::GameplayStatus> {
  static constexpr std::string_view type = "GameplayStatus";
  static constexpr engine::EnumName<vs::GameplayStatus> entries[] = {
      {vs::GameplayStatus::Loading, "Loading"},
      {vs::GameplayStatus::MainMenu, "MainMenu"},
      {vs::GameplayStatus::TimerReady, "TimerReady"},
      {vs::GameplayStatus::PlayOnPause, "PlayOnPause"},
      {vs::GameplayStatus::Gameplay, "Gameplay"},
      {vs::GameplayStatus::LevelCompleted, "LevelCompleted"},
      {vs::GameplayStatus::UpgradePanel, "UpgradePanel"},
      {vs::GameplayStatus::LevelLose, "LevelLose"},
      {vs::GameplayStatus::PauseGame, "PauseGame"},
      {vs::GameplayStatus::SettingGame, "SettingGame"},
      {vs::GameplayStatus::SocialPanel, "SocialPanel"},
      {vs::GameplayStatus::BossScene, "BossScene"},
      {vs::GameplayStatus::BossCompleted, "BossCompleted"},
      {vs::GameplayStatus::Reward, "Reward"},
      {vs::GameplayStatus::BossAttack, "BossAttack"},
  };
};

namespace vs {

std::string_view GameplayStatusName(GameplayStatus status) { return engine::NameOf(status); }

}  // namespace vs
