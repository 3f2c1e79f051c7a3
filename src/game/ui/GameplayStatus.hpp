#pragma once
// The game UI's status: which panels show. Every gameplay state change, the pause and a few
// buttons set it on the UI manager.
#include <cstdint>
#include <string_view>

namespace vs {

enum class GameplayStatus : std::int32_t {
  Loading = 0,
  MainMenu = 1,
  TimerReady = 2,
  PlayOnPause = 3,
  Gameplay = 4,
  LevelCompleted = 5,
  UpgradePanel = 6,
  LevelLose = 7,
  PauseGame = 8,
  SettingGame = 9,
  SocialPanel = 10,
  BossScene = 11,
  BossCompleted = 12,
  Reward = 13,
  BossAttack = 14,
};

// The status's name as logs show it ("MainMenu"); std::out_of_range for any other value.
std::string_view GameplayStatusName(GameplayStatus status);

}  // namespace vs
