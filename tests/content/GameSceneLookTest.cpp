// The game scene as it is drawn: the lobby, a level in play, the upgrade drawer, and the
// completed and lost panels. Set VARDO_SHOT_DIR to keep the pictures as PNG files.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/GameSceneFixture.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Texture2D.hpp"

namespace content_test {
namespace {

using namespace engine;

class GameSceneLook : public GameSceneWorld {
 protected:
  void SetUp() override {
    render = world.Engine().GetSystem<RenderSystem>();
    ASSERT_NE(render, nullptr);
  }

  RenderSystem* render = nullptr;
};

TEST_F(GameSceneLook, EveryScreenOfALevelShowsItsColoursAndPanels) {
  OpenGame();
  world.StepSeconds(1.5);  // the camera settles on the lobby pose
  auto lobby = Shot("lobby");
  ASSERT_TRUE(lobby);
  EXPECT_EQ(lobby->Width(), 720);
  EXPECT_EQ(lobby->Height(), 1280);

  Click("buttonUpgradeUI");
  world.StepSeconds(1);
  auto drawer = Shot("upgrade-drawer");
  Click("buttonUpgradeUI");

  Click("StartButton");
  ASSERT_TRUE(
      StepUntil([&] { return Manager().CurrentGameplayState() == vs::GameplayState::Game; }));
  world.StepSeconds(3.5);
  HoldTank(0, 0.6);
  world.StepSeconds(0.3);
  auto play = Shot("level-in-play");
  ASSERT_TRUE(play);
  // The three lane colours are all on the screen (towers, portals, walls, shots).
  for (vs::VSColor c : {vs::VSColor::Blue, vs::VSColor::Yellow, vs::VSColor::Red})
    EXPECT_GT(CountNear(*play, vs::VSColorValue(c)), 400) << vs::VSColorName(c);

  // Win the level: hold each lane until nothing is left.
  for (int round = 0; round < 6 && Manager().CurrentGameplayState() == vs::GameplayState::Game;
       ++round)
    for (int lane = 0; lane < 3; ++lane) HoldTank(lane, 1.0);
  // The win ends in the boss fight: tap through it, ten taps a second.
  int frame = 0;
  ASSERT_TRUE(StepUntil(
      [&] {
        if (++frame % 6 == 0) {
          InputSystem::Current()->InjectMouseButton(MouseButton::Left, true, {360, 640});
          InputSystem::Current()->InjectMouseButton(MouseButton::Left, false, {360, 640});
        }
        return Ui().currentStatus == vs::GameplayStatus::LevelCompleted;
      },
      30));
  world.StepSeconds(0.5);
  Shot("level-completed");

  // Lose the next one: nobody fires.
  Click("NextButton");
  ASSERT_TRUE(StepUntil([&] { return Ui().currentStatus == vs::GameplayStatus::LevelLose; }, 60));
  world.StepSeconds(0.5);
  Shot("level-lost");
}

TEST_F(GameSceneLook, ALaterLevelFillsTheTrackWithWallsCoinsAndPickUps) {
  world.Store().SaveInt("VS_Level", 14);
  world.Store().SaveInt("VS_Coins", 350);
  OpenGame();
  world.StepSeconds(1.5);
  EXPECT_TRUE(Ui().tapUpgrade->ActiveSelf());  // 350 coins buy an upgrade
  Shot("lobby-with-coins");
  Click("StartButton");
  ASSERT_TRUE(
      StepUntil([&] { return Manager().CurrentGameplayState() == vs::GameplayState::Game; }));
  PlaySmartly(14);
  ASSERT_EQ(Manager().CurrentGameplayState(), vs::GameplayState::Game);
  HoldTank(1, 0.3);
  auto busy = Shot("busy-level");
  ASSERT_TRUE(busy);
  for (vs::VSColor c : {vs::VSColor::Blue, vs::VSColor::Yellow, vs::VSColor::Red})
    EXPECT_GT(CountNear(*busy, vs::VSColorValue(c)), 400) << vs::VSColorName(c);
}

}  // namespace
}  // namespace content_test
