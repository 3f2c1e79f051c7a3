// The boss battle inside the level flow: the gameplay manager starts it after the win's wait,
// pays by its result, resets it between levels, and every destroyed wall grows the hero.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Log.hpp"
#include "engine/Time.hpp"
#include "game/boss/BossFixture.hpp"
#include "game/gameplay/GameplayFixture.hpp"

namespace boss_test {
namespace {

using namespace engine;
using vs::GameplayState;
using vs::GameplayStatus;
using vs::StateLevelInfo;

class BossPayout : public gameplay_test::GameplayWorld {
 protected:
  BossPayout() {
    stage.Build();
    vs::Level level;
    for (int lane = 0; lane < 3; ++lane)
      level.LevelObjects.push_back(
          Object("GT.Coin", vs::LevelObject::TypeObject::Money, lane, vs::VSColor::Blue, 0.5f));
    InstallLevels({level, level});
    StartManager();
  }

  // Into a level, with some coins gathered in it, then straight to the win.
  void WinTheLevel(int coinsGathered) {
    settings->ButtonStartGame();
    ASSERT_NE(StepUntil([&] { return manager->CurrentGameplayState() == GameplayState::Game; }),
              500);
    manager->AddCoin(coinsGathered);
    manager->SetGameplayState(GameplayState::Win);
  }

  // Until the manager has paid (the game pauses then); taps as the tapper says meanwhile.
  void FightUntilPaid(int tapEveryFrames) {
    int frame = 0;
    ASSERT_LT(StepUntil(
                  [&] {
                    if (tapEveryFrames > 0 &&
                        stage.battle->State() == vs::State::Bossfightinprogress &&
                        ++frame % tapEveryFrames == 0)
                      Tap();
                    return manager->IsPause();
                  },
                  2000),
              2000);
  }

  BossStage stage;
};

TEST_F(BossPayout, TheBattlesResultDecidesTheLevelAndItsBonus) {
  struct Case {
    int tapEveryFrames;  // 0: never
    StateLevelInfo result;
    GameplayStatus status;
    int levelAfter;
  };
  const int coinsBefore = manager->Coins();
  for (const Case& c : {Case{5, StateLevelInfo::Win, GameplayStatus::LevelCompleted, 1},
                        Case{0, StateLevelInfo::Lose, GameplayStatus::LevelLose, 1}}) {
    SCOPED_TRACE(c.tapEveryFrames);
    const int coinsAtStart = manager->Coins();
    WinTheLevel(7);
    world.StepSeconds(0.5);
    EXPECT_EQ(stage.battle->State(), vs::State::Null) << "the cut-scene waits for the win's second";
    FightUntilPaid(c.tapEveryFrames);
    EXPECT_EQ(stage.battle->stateLevelInfo, c.result);
    EXPECT_EQ(stage.battle->State(), vs::State::Null);
    EXPECT_EQ(ui->currentStatus, c.status);
    EXPECT_EQ(manager->Level(), c.levelAfter);
    EXPECT_EQ(Time::TimeScale(), 0);
    const float score = stage.battle->bossValue->ScoreLevel;
    if (c.result == StateLevelInfo::Win) {
      EXPECT_GT(score, 1);
      EXPECT_EQ(manager->Coins(), coinsAtStart + 7 + static_cast<int>(std::trunc(score * 7.0f)));
    } else {
      EXPECT_EQ(manager->Coins(), coinsAtStart + 7) << "a lost battle keeps what was picked up";
    }
    // A lost battle is already back at Null: the manager does not ask again.
    EXPECT_EQ(world.LogCapture().Count(LogLevel::Error), 0);

    settings->ButtonGoToLobby();
    world.Step(2);
    EXPECT_FALSE(stage.rig->GetBool("BossBattle")) << "the lobby resets the battle's scene";
    EXPECT_EQ(stage.battle->player->GetTransform().Position(), stage.battle->startPosPlayer);
  }
  EXPECT_GT(manager->Coins(), coinsBefore);
}

TEST_F(BossPayout, AWinWithNoEnergyPaysNoBonus) {
  WinTheLevel(9);
  const int coins = manager->Coins();
  // One tap as each exchange is decided: the boss falls, but the energy has run out.
  ASSERT_LT(StepUntil(
                [&] {
                  if (stage.battle->State() == vs::State::Bossfightinprogress &&
                      !stage.battle->isAnimationAttack)
                    Tap();
                  return manager->IsPause();
                },
                2000),
            2000);
  EXPECT_EQ(stage.battle->stateLevelInfo, StateLevelInfo::Win);
  EXPECT_EQ(stage.battle->bossValue->ScoreLevel, 0);
  EXPECT_EQ(manager->Coins(), coins);
  EXPECT_EQ(manager->Level(), 1);
}

TEST_F(BossPayout, LeavingTheLevelDuringTheBattleEndsTheWait) {
  WinTheLevel(3);
  world.StepSeconds(2);
  ASSERT_NE(stage.battle->State(), vs::State::Null);
  settings->ButtonGoToLobby();
  world.StepSeconds(20);
  EXPECT_EQ(manager->CurrentGameplayState(), GameplayState::Lobby);
  EXPECT_EQ(manager->Level(), 0) << "nothing paid after the level was left";
  EXPECT_FALSE(manager->IsPause());
}

TEST_F(BossPayout, EveryDestroyedWallGrowsTheHeroByItsShareOfTheLevel) {
  settings->ButtonStartGame();
  ASSERT_NE(StepUntil([&] { return manager->CurrentGameplayState() == GameplayState::Game; }), 500);
  vs::Wall& wall = MakeWall({0, 0, 10}, vs::VSColor::Red, 2);
  wall.Damage(vs::Wall::TypeDamage::Damage, 5);
  EXPECT_NEAR(stage.battle->player->GetTransform().LocalScale().y, 1 + 1.0f / 3, 1e-5f);
}

}  // namespace
}  // namespace boss_test
