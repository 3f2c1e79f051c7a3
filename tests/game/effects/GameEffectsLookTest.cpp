// The game scene with its effects, as drawn: outlines on tanks and walls, the water beside the
// track, and the blurred picture behind the pause panel. Set VARDO_SHOT_DIR to keep the PNGs.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/GameSceneFixture.hpp"
#include "content/game/GameLook.hpp"
#include "engine/render/RenderSystem.hpp"

namespace {

using namespace engine;

class GameEffectsLook : public content_test::GameSceneWorld {
 protected:
  void SetUp() override {
    render = world.Engine().GetSystem<RenderSystem>();
    ASSERT_NE(render, nullptr);
  }

  RenderSystem* render = nullptr;
};

TEST_F(GameEffectsLook, OutlinesAndWaterInPlayAndTheBlurBehindThePausePanel) {
  OpenGame();
  Click("StartButton");
  ASSERT_TRUE(
      StepUntil([&] { return Manager().CurrentGameplayState() == vs::GameplayState::Game; }));
  world.StepSeconds(4);
  auto play = Shot("effects-play");
  ASSERT_TRUE(play);
  EXPECT_GT(CountNear(*play, content::game::palette::kOutline, 24),
            1500);                                                  // rims round tanks and walls
  EXPECT_GT(CountNear(*play, Color::FromRgb(0x1f6fb2), 30), 3000);  // the canals' deep water
  EXPECT_EQ(render->LastFrame().cameras, 1);  // the blur camera does not draw in play

  SceneObject* blurImage = Find("BlurBackground");
  EXPECT_EQ(blurImage, nullptr);  // hidden in play
  Click("PauseButton");
  world.StepSeconds(0.3);
  auto paused = Shot("effects-pause");
  ASSERT_TRUE(paused);
  blurImage = Find("BlurBackground");
  ASSERT_NE(blurImage, nullptr);
  EXPECT_EQ(render->LastFrame().cameras, 2);

  Click("ResumeButton");
  world.StepSeconds(0.3);
  EXPECT_EQ(Find("BlurBackground"), nullptr);

  // Nobody fires: the level is lost, and that panel has the blur behind it too.
  ASSERT_TRUE(StepUntil([&] { return Ui().currentStatus == vs::GameplayStatus::LevelLose; }, 60));
  world.StepSeconds(0.5);
  Shot("effects-lost");
  EXPECT_NE(Find("BlurBackground"), nullptr);

  // Back in the lobby the settings panel opens over the blur as well.
  Click("LobbyButton");
  world.StepSeconds(1.5);
  EXPECT_EQ(Find("BlurBackground"), nullptr);
  Click("buttonOpenSettings");
  world.StepSeconds(0.5);
  Shot("effects-settings");
  EXPECT_NE(Find("BlurBackground"), nullptr);
  EXPECT_EQ(world.LogCapture().Count(LogLevel::Error), 0);
}

}  // namespace
