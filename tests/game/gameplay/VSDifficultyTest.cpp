#include <gtest/gtest.h>

#include "game/gameplay/GameplayFixture.hpp"
#include "game/gameplay/VSDifficulty.hpp"

namespace gameplay_test {
namespace {

using vs::VSDifficulty;

TEST(VSDifficulty, EachLossInARowEasesTheLevelDownToAFloorAndAWinStartsAgain) {
  struct Case {
    int losses;
    int heals;
    int eased;
  };
  // Of 30 points each loss takes a sixth: 25, 20, 15. A fourth would leave 10, but the floor holds
  // at 12, and nine losses give the same. Small walls never reach zero.
  for (const Case c : {Case{0, 30, 30}, Case{1, 30, 25}, Case{2, 30, 20}, Case{3, 30, 15},
                       Case{4, 30, 12}, Case{9, 30, 12}, Case{3, 1, 1}, Case{2, 2, 2}})
    EXPECT_EQ(VSDifficulty::EasedHeals(c.heals, c.losses), c.eased) << c.losses << " losses";
  VSDifficulty d;
  d.LevelLost(16);
  d.LevelLost(16);
  EXPECT_EQ(d.LossesInARow(16), 2);
  EXPECT_EQ(d.LossesInARow(17), 0) << "another level is not eased";
  d.LevelLost(17);
  EXPECT_EQ(d.LossesInARow(17), 1) << "a new level counts from the start";
  d.LevelWon();
  EXPECT_EQ(d.LossesInARow(17), 0);
}

TEST(VSDifficulty, LevelsPastTheAuthoredOnesKeepGrowingWithTheirSpikesFlattened) {
  EXPECT_EQ(VSDifficulty::BeyondAuthored(10, 35, 35), 10) << "an authored level as written";
  EXPECT_EQ(VSDifficulty::BeyondAuthored(20, 36, 35), 20);  // 20 x 1.025, whole
  EXPECT_EQ(VSDifficulty::BeyondAuthored(20, 45, 35), 25);  // 20 x 1.25
  EXPECT_EQ(VSDifficulty::BeyondAuthored(10, 75, 35), 20);  // 10 x 2
  EXPECT_EQ(VSDifficulty::BeyondAuthored(1LL << 40, 2000000000, 35), 1000000000000LL);
  EXPECT_EQ(VSDifficulty::HealsFactor(11, 28, 35), 11);
  EXPECT_EQ(VSDifficulty::HealsFactor(11, 40, 35), VSDifficulty::MaxFactorBeyondAuthored);
  EXPECT_EQ(VSDifficulty::HealsFactor(2, 40, 35), 2);
}

// One wall of 5 hit points with a factor of 6: 30 at first, less on each retry.
class EasingWorld : public GameplayWorld {
 protected:
  void SetUp() override {
    vs::Level level;
    level.factorHeals = 6;
    level.LevelObjects = {
        Object("GT.Wall", vs::LevelObject::TypeObject::Enemy, 1, vs::VSColor::Blue, 30)};
    InstallLevels({level});
    StartManager();
  }
  int SpawnedHeals() {
    settings->ButtonStartGame();
    EXPECT_LT(StepUntil([&] {
                const vs::Level* l = manager->CurrentGameLevel();
                // The level is null until generated and its object null until built, so both are
                // tested before use.
                return l && l->LevelObjects[0].CurrentObject() &&
                       l->LevelObjects[0].CurrentObject()->ActiveSelf();
              }),
              500);
    return manager->CurrentGameLevel()
        ->LevelObjects[0]
        .CurrentObject()
        ->GetComponent<vs::Wall>()
        ->Heals();
  }
  void Lose() {
    manager->SetGameplayState(vs::GameplayState::Lose);
    // Waits long enough for the lose panel to come up, from which the next try is started.
    world.StepSeconds(1.2);
  }
};

TEST_F(EasingWorld, ALevelLostTwiceComesBackWithItsWallsAThirdWeaker) {
  EXPECT_EQ(SpawnedHeals(), 30);
  Lose();
  EXPECT_EQ(SpawnedHeals(), 25);
  Lose();
  EXPECT_EQ(SpawnedHeals(), 20);
}

}  // namespace
}  // namespace gameplay_test
