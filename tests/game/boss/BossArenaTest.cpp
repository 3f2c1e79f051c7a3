// The boss battle in the game scene: the developer key wins the level in play into it, the
// camera rig frames the fight and follows the flight. Set VARDO_SHOT_DIR to keep pictures of both
// as PNG files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "content/GameSceneFixture.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/platform/CurrentPlatform.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Screenshot.hpp"
#include "game/boss/BossFixture.hpp"
#include "game/boss/ZRBossBattle.hpp"
#include "game/boss/ZRBossValue.hpp"
#include "game/camera/VSCameraState.hpp"
#include "game/gameplay/VSDeveloperKeys.hpp"

namespace boss_test {
namespace {

using namespace engine;

class BossArena : public content_test::GameSceneWorld {
 protected:
  void Shot(const char* name) {
    const char* dir = std::getenv("VARDO_SHOT_DIR");
    auto* render = world.Engine().GetSystem<RenderSystem>();
    if (!dir || !render) return;
    render->SetBackend(engine::platform::Current().display->OpenSurface());
    world.Step();
    if (auto image = render->CaptureScreen())
      Screenshot::SavePng(*image, std::filesystem::path(dir) / name);
    render->SetBackend(nullptr);
  }
};

TEST_F(BossArena, KeySInALevelStartsTheBattleAndTheRigFollowsTheFlightTurnedDown) {
  vs::VSDeveloperKeys::SetEnabled(true);  // as a debug build or --dev has them
  OpenGame();
  vs::ZRBossBattle& battle = *vs::ZRBossBattle::Instance;
  Animator& rig = *battle.cameraAnimator;
  ASSERT_NE(rig.GetComponent<vs::VSCameraState>(), nullptr)
      << "one rig: the pose turning and the animator";
  Transform& camera = *rig.GetTransform().GetChild(0);
  EXPECT_TRUE(camera.Owner().CompareTag("MainCamera"));
  const Vec3 home = rig.GetTransform().Position();
  auto pressS = [] {
    InputSystem::Current()->InjectKey(engine::Key::S, true);
    InputSystem::Current()->InjectKey(engine::Key::S, false);
  };

  // In the lobby the key does nothing: no fight runs under the menu.
  pressS();
  world.StepSeconds(1);
  EXPECT_EQ(battle.State(), vs::State::Null);
  Click("StartButton");
  ASSERT_TRUE(
      StepUntil([&] { return Manager().CurrentGameplayState() == vs::GameplayState::Game; }));
  pressS();
  ASSERT_TRUE(StepUntil([&] { return battle.State() == vs::State::Bossfightinprogress; }));
  world.StepSeconds(1);
  EXPECT_LT(rig.GetTransform().Position().y, home.y - 3) << "lower and closer for the fight";
  int frame = 0;
  ASSERT_TRUE(StepUntil([&] {
    if (++frame % 5 == 0) Tap();
    if (frame == 150) Shot("boss-fight.png");
    return battle.State() == vs::State::BossFly;
  }));
  // The flight: the rig is the battle's, turned 70 degrees down, whatever the pose turning does.
  for (int i = 0; i < 60; ++i) {
    world.Step();
    EXPECT_LT(Quat::Angle(rig.GetTransform().Rotation(), Quat::Euler(70, 0, 0)), 0.05f);
  }
  EXPECT_EQ(camera.LocalPosition(), Vec3::Zero());
  EXPECT_EQ(rig.GetTransform().Position().y, 17);
  Shot("boss-flight.png");
  // The manager waits for the landing, then shows the win.
  ASSERT_TRUE(StepUntil([&] { return Ui().currentStatus == vs::GameplayStatus::LevelCompleted; }));
  EXPECT_GT(battle.bossValue->ScoreLevel, 4) << "a strong fight reaches the far end of the bar";
  Shot("boss-landed.png");

  Manager().SetGameplayState(vs::GameplayState::Lobby);  // which resets the scene
  world.StepSeconds(3);
  EXPECT_LT(Vec3::Distance(rig.GetTransform().Position(), home), 0.1f)
      << "the rig's motion takes it home";
}

}  // namespace
}  // namespace boss_test

namespace boss_test {
namespace {

// The arena's layout decides how far a kick must fly for each multiplier: steadier tapping
// keeps the energy gauge fuller and earns more, and only a full gauge reaches the top.
TEST_F(BossArena, TheMultiplierGrowsWithTheTappingRate) {
  OpenGame();
  vs::ZRBossBattle& battle = *vs::ZRBossBattle::Instance;
  auto fight = [&](int framesPerTap) {
    battle.ResetScene();
    battle.StartCutScene();
    int frame = 0;
    const bool done = StepUntil(
        [&] {
          // From the fight's first frame: the player strikes first and the fight is short.
          if (battle.State() == vs::State::Bossfightinprogress && frame++ % framesPerTap == 0)
            Tap();
          return battle.IsSceneCompleted();
        },
        60);
    EXPECT_TRUE(done) << framesPerTap;
    const bool won = battle.stateLevelInfo == vs::StateLevelInfo::Win;
    const float score = won && battle.bossValue ? battle.bossValue->ScoreLevel : -1.0f;
    battle.SetState(vs::State::Null);
    return score;
  };
  // Under the fight's rules (9 energy a tap, 6 lost a second, a cap of 100) the gauge fills
  // at about three taps a second; the bar spreads the slower rates out below the top.
  const float one = fight(60), two = fight(30), three = fight(20), twelve = fight(5);
  EXPECT_LT(one, 1.0f) << "one tap a second wins the fight but no bonus";
  EXPECT_GT(two, 1.5f);
  EXPECT_LT(two, 3.5f);
  EXPECT_GT(three, two + 1.0f);
  EXPECT_GE(twelve, 4.8f);
}

}  // namespace
}  // namespace boss_test
