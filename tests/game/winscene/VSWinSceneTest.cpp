/*
 * A boss duel runs beside a level in play: two figures approach each other, a timer starts, and
 * each tap turns the needle's position into a multiplier and a strike. Coins gathered in the level
 * feed the payout. Three strikes win, while a timer that runs out makes the manager lose the
 * level. The tests set the needle by hand and step past each animation, so every step length has
 * to leave time for the strike before it.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/gameplay/GameplayFixture.hpp"
#include "game/winscene/VSBossJoystick.hpp"
#include "game/winscene/VSWinScene.hpp"

namespace gameplay_test {
namespace {

using namespace engine;
using vs::VSBossJoystick;
using vs::VSWinScene;

TEST(VSBossJoystickZones, TheNeedlesZoneBoundsBelongToTheLowerZone) {
  struct Case {
    float z;
    int multiplier;
  };
  // Each pair of cases straddles a zone bound. The zones pay 5 up to 0.1, 1 up to 0.31, 3 up to
  // 0.47, 1 up to 0.65 and 2 beyond.
  for (const Case c :
       {Case{0, 5}, Case{0.1f, 5}, Case{0.1001f, 1}, Case{0.31f, 1}, Case{0.3101f, 3},
        Case{0.47f, 3}, Case{0.4701f, 1}, Case{0.65f, 1}, Case{0.6501f, 2}, Case{1, 2}})
    EXPECT_EQ(VSBossJoystick::Multiplier(c.z), c.multiplier) << "z = " << c.z;
}

// A level in play, and a duel beside it: the champion at z = 0, the opponent at z = 20.
class DuelWorld : public GameplayWorld {
 protected:
  void SetUp() override {
    StartManager();
    EnterGame();
    auto figure = [](const char* name, Vec3 at, float yaw) -> SceneObject& {
      SceneObject& o = CreateObject(name);
      o.AddComponent<Animator>();
      // Each figure gets a separate spawn point, named after it so that it can be looked up below.
      // The two points are 20 units apart and face each other.
      SceneObject& spawn = CreateObject(std::string(name) + "Spawn");
      spawn.GetTransform().SetPositionAndRotation(at, Quat::Euler(0, yaw, 0));
      // Figures begin hidden; bringing them on is left to the duel.
      o.SetActive(false);
      return o;
    };
    SceneObject& me = figure("Champion", {0, 0, 0}, 0);
    SceneObject& them = figure("Opponent", {0, 0, 20}, 180);
    duel = CreateObject("WinScene").AddComponent<VSWinScene>();
    duel->myEnemy = &me;
    duel->targetEnemy = &them;
    duel->animatorMyEnemy = me.GetComponent<Animator>();
    duel->animatorTargetEnemy = them.GetComponent<Animator>();
    duel->pointSpawnMyEnemy = Engine::Get().FindObject("ChampionSpawn");
    duel->pointSpawnTargetEnemy = Engine::Get().FindObject("OpponentSpawn");
    duel->posY = AnimationCurve{{0, 0.5f}, {0.5f, 3}, {1, 0}};
    duel->textTime = CreateObject("Time").AddComponent<ui::Text>();
    SceneObject& pad = CreateObject("Joystick");
    needle = pad.CreateChild("Needle").AddComponent<ui::RectTransform>();
    joystick = pad.AddComponent<VSBossJoystick>();
    joystick->cursor = needle;
    // Scene and joystick refer to each other: the pad needs the duel to report a tap, and the duel
    // switches the pad on when a strike is due.
    joystick->scene = duel;
    pad.SetActive(false);
    duel->joystick = &pad;
  }
  // From the start to the first strike's timer (growth, jump, run).
  void RunToTheFirstStrike() {
    duel->StartDuel();
    // The step limit turns a duel that never reaches its timer into a failure instead of an
    // endless loop.
    ASSERT_LT(StepUntil([&] { return duel->isTickTimer; }, 1000), 1000);
  }
  void PointNeedle(float degrees) {
    // The gauge reads the z component of the rotation, which is the sine of half the angle: 50
    // degrees gives about 0.42 and 30 degrees about 0.26.
    needle->GetTransform().SetLocalRotation(Quat::Euler(0, 0, degrees));
  }
  void Tap() {
    PressAt({360, 300});
    // A frame between press and release lets the two be seen as separate events.
    world.Step();
    ReleaseAt({360, 300});
    world.Step();
  }
  Animator& Mine() { return *duel->animatorMyEnemy; }
  Animator& Theirs() { return *duel->animatorTargetEnemy; }

  VSWinScene* duel = nullptr;
  VSBossJoystick* joystick = nullptr;
  ui::RectTransform* needle = nullptr;
};

TEST_F(DuelWorld, TheFiguresGrowJumpAndRunTogetherBeforeTheFirstStrike) {
  RunToTheFirstStrike();
  EXPECT_NEAR(duel->myEnemy->GetTransform().LocalScale().x, 3, 0.05f);
  EXPECT_EQ(Mine().TriggerCount("Jump"), 1);
  EXPECT_EQ(Theirs().TriggerCount("Jump"), 1);
  EXPECT_TRUE(duel->Distance());
  EXPECT_FALSE(Mine().GetBool("Run"));
  EXPECT_TRUE(duel->joystick->ActiveSelf());
  EXPECT_EQ(duel->textTime->text, "5.0");
  world.StepSeconds(0.5);
  EXPECT_EQ(duel->textTime->text, "4.5");
}

TEST_F(DuelWorld, ThreeStrikesWinTheDuelAndEachTapPaysTheRunningProduct) {
  manager->AddCoin(10);  // gathered in this level
  RunToTheFirstStrike();
  // Read after the 10 coins were added, so the differences below are payouts alone.
  const int start = manager->Coins();
  PointNeedle(0);  // x5
  Tap();
  EXPECT_EQ(manager->Coins(), start + 50);
  EXPECT_FALSE(duel->isTickTimer) << "the timer waits for the strike";
  EXPECT_EQ(duel->textTime->text, "5.0");
  world.StepSeconds(1.6);
  EXPECT_EQ(Theirs().TriggerCount("Hit"), 1);
  EXPECT_TRUE(duel->isTickTimer);
  PointNeedle(50);  // z = 0.42: x3
  Tap();
  // The multipliers accumulate: 10 x 5 = 50, then 50 x 3 = 150, and the last tap pays 150 x 1. The
  // three payouts add up to 350.
  EXPECT_EQ(manager->Coins(), start + 50 + 150);
  world.StepSeconds(1.6);
  EXPECT_EQ(Theirs().TriggerCount("Hit"), 2);
  PointNeedle(30);  // x1
  Tap();
  EXPECT_EQ(manager->Coins(), start + 50 + 150 + 150);
  world.StepSeconds(1.3);
  // The third strike is a kick that kills, so it sets Dead where the first two triggered Hit.
  EXPECT_EQ(Mine().TriggerCount("Kick"), 1);
  EXPECT_TRUE(Theirs().GetBool("Dead"));
  EXPECT_EQ(duel->countAttack, 3);
  EXPECT_TRUE(duel->targetEnemy->ActiveSelf());
  world.StepSeconds(3.2);
  EXPECT_FALSE(duel->targetEnemy->ActiveSelf()) << "burst 3 s after the third strike";
  EXPECT_FALSE(duel->isSceneComplete);
  world.StepSeconds(3.5);
  EXPECT_TRUE(Mine().GetBool("Win"));
  EXPECT_TRUE(duel->isSceneComplete);
  // Winning the duel completes the scene but does not itself change the gameplay state.
  EXPECT_EQ(manager->CurrentGameplayState(), vs::GameplayState::Game);
}

TEST_F(DuelWorld, WithNoCoinsCollectedTheGaugePaysNothing) {
  RunToTheFirstStrike();
  const int start = manager->Coins();
  PointNeedle(0);
  Tap();
  // The running product starts from the coins gathered in the level, so 0 x 5 stays 0.
  EXPECT_EQ(joystick->countMoney, 0);
  EXPECT_EQ(manager->Coins(), start);
  world.StepSeconds(1.6);
  EXPECT_EQ(duel->countAttack, 1) << "the strike lands all the same";
}

TEST_F(DuelWorld, ATimerThatRunsOutLosesTheLevelAboutFourSecondsLater) {
  RunToTheFirstStrike();
  // Just past the 5 seconds on the clock, with no tap made.
  world.StepSeconds(5.05);
  EXPECT_FALSE(duel->isTickTimer);
  EXPECT_TRUE(duel->IsLost());
  EXPECT_EQ(Theirs().TriggerCount("Kick"), 1);
  world.StepSeconds(3.5);
  // About 3.5 s after the loss the state is still Game, which leaves time for the champion to fall
  // and burst; the next 0.6 s carries it past 4 s.
  EXPECT_EQ(manager->CurrentGameplayState(), vs::GameplayState::Game);
  EXPECT_TRUE(Mine().GetBool("Dead"));
  EXPECT_FALSE(duel->myEnemy->ActiveSelf()) << "the champion has burst";
  world.StepSeconds(0.6);
  EXPECT_EQ(manager->CurrentGameplayState(), vs::GameplayState::Lose);
  EXPECT_FALSE(duel->isSceneComplete) << "the cut-scene stopped polling";
}

}  // namespace
}  // namespace gameplay_test
