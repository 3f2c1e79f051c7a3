/*
 * Maps each status to a string literal, so the returned view stays valid for the whole run and
 * nothing is allocated.
 */
#include "game/ui/GameplayStatus.hpp"

#include "engine/UnexpectedEnum.hpp"

namespace vs {

std::string_view GameplayStatusName(GameplayStatus status) {
  // There is no default case, so a compiler that checks enum switches can point out a status added
  // without a name.
  switch (status) {
    case GameplayStatus::Loading:
      return "Loading";
    case GameplayStatus::MainMenu:
      return "MainMenu";
    case GameplayStatus::TimerReady:
      return "TimerReady";
    case GameplayStatus::PlayOnPause:
      return "PlayOnPause";
    case GameplayStatus::Gameplay:
      return "Gameplay";
    case GameplayStatus::LevelCompleted:
      return "LevelCompleted";
    case GameplayStatus::UpgradePanel:
      return "UpgradePanel";
    case GameplayStatus::LevelLose:
      return "LevelLose";
    case GameplayStatus::PauseGame:
      return "PauseGame";
    case GameplayStatus::SettingGame:
      return "SettingGame";
    case GameplayStatus::SocialPanel:
      return "SocialPanel";
    case GameplayStatus::BossScene:
      return "BossScene";
    case GameplayStatus::BossCompleted:
      return "BossCompleted";
    case GameplayStatus::Reward:
      return "Reward";
    case GameplayStatus::BossAttack:
      return "BossAttack";
  }
  // Reached only by a value cast from outside the enum, such as 15; the call must throw, since no
  // return follows it.
  engine::ThrowUnexpectedEnum("GameplayStatus", static_cast<std::int32_t>(status));
}

}  // namespace vs
