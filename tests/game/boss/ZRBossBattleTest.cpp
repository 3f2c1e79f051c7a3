/*
 * Plays the boss battle frame by frame and checks what it leaves in the animators, the battle's
 * numbers, the bar and the log. A fixture test enters through StartCutScene, waits for the fight
 * state and then taps, or does not, by a callback asked once per frame. The outcome follows from
 * the rhythm of the taps, so the tests differ mainly in that callback. The battle's numbers and
 * the multiplication bar are also tested on their own, without a battle.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "engine/Log.hpp"
#include "engine/Time.hpp"
#include "game/boss/BossFixture.hpp"
#include "support/TestWorld.hpp"

namespace boss_test {
namespace {

using namespace engine;
using vs::DamageFrom;
using vs::State;
using vs::StateLevelInfo;
using vs::ZRBossValue;

class BossBattle : public ::testing::Test {
 protected:
  BossBattle() {
    world.OpenEmptyScene();
    // The gauges come first because the stage is built to find a UI manager already in the scene.
    gauges.Build();
    stage.Build();
    world.Step(2);  // first frames: start positions, the bar built and hidden
  }

  vs::ZRBossBattle& Battle() { return *stage.battle; }
  // Dereferences bossValue, so use it only once a battle has been started, as EnterFight does.
  ZRBossValue& Value() { return *stage.battle->bossValue; }

  // Steps frames until the condition holds; false after maxSeconds.
  bool StepUntil(const std::function<bool()>& done, double maxSeconds = 30) {
    // Fifty frames a second matches the world's step of 0.02 s: the default 30 s is 1500 frames.
    // Change one and the other has to follow.
    for (int i = 0; i < static_cast<int>(maxSeconds * 50); ++i) {
      if (done()) return true;
      world.Step();
    }
    // Asks once more, so a condition that came true in the very last step still counts.
    return done();
  }
  // Starts the battle and steps into the fight.
  void EnterFight() {
    Battle().StartCutScene();
    ASSERT_TRUE(StepUntil([&] { return Battle().State() == State::Bossfightinprogress; }));
  }
  // Fights until the scene completes; tapper decides, each frame, whether to tap in the next.
  void FightToTheEnd(const std::function<bool()>& tapper) {
    ASSERT_TRUE(StepUntil([&] {
      // Asked before the tapper, so no tap is sent once the scene is complete. The tapper runs
      // only in the fight state, which lets a counter inside it count fight frames alone.
      if (Battle().IsSceneCompleted()) return true;
      if (Battle().State() == State::Bossfightinprogress && tapper()) Tap();
      return false;
    }));
  }

  // Declared first, so it is built before the stage and gauges and destroyed after them; their
  // pointers lead into its scene.
  testing_support::TestWorld world{0.02};
  BossGauges gauges;
  BossStage stage;
};

TEST_F(BossBattle, APlayerWhoNeverTapsLosesOnTheBosssThirdBlow) {
  const Vec3 heroStart = stage.hero->GetTransform().Position();
  // Mass gained before the battle must not matter: the jump still ends at scale 3, and ResetScene
  // still brings the hero back to scale one.
  Battle().AddMassPlayer(0.5f);
  EnterFight();
  EXPECT_EQ(stage.hero->TriggerCount("Jump"), 1);
  EXPECT_TRUE(stage.rig->GetBool("BossBattle"));
  EXPECT_NEAR(stage.hero->GetTransform().LocalScale().x, 3, 0.01f)
      << "the hero grows to 3 in the jump";
  EXPECT_LT(
      Vec3::Distance(stage.hero->GetTransform().Position(), stage.boss->GetTransform().Position()),
      5.5f);
  EXPECT_FALSE(stage.hero->GetBool("Run")) << "the run stops when the blows begin";

  // The boss strikes 1.2 s into each 2.2 s exchange: 100 -> 65 -> 30 -> 0.
  std::vector<double> blows;
  // Health is compared after each step, so a blow is timed to the frame in which it lands. The
  // tolerance of 0.05 s below is two and a half frames.
  float last = Value().HealsPlayer();
  const double fightStart = Time::GameTime();
  ASSERT_TRUE(StepUntil([&] {
    if (Value().HealsPlayer() != last) {
      last = Value().HealsPlayer();
      blows.push_back(Time::GameTime() - fightStart);
    }
    return Battle().IsSceneCompleted();
  }));
  ASSERT_EQ(blows.size(), 3u);
  EXPECT_NEAR(blows[0], 1.2, 0.05);
  EXPECT_NEAR(blows[1] - blows[0], 2.2, 0.05);
  EXPECT_NEAR(blows[2] - blows[1], 2.2, 0.05);
  // The third blow of 35 would take 30 to -5; the value is held at 0.
  EXPECT_EQ(Value().HealsPlayer(), 0);
  EXPECT_EQ(Value().HealsBoss(), 100);
  EXPECT_EQ(stage.hero->TriggerCount("Attack"), 0);
  EXPECT_EQ(stage.boss->TriggerCount("Attack"), 3);
  // The winner's finishing kick comes once, on top of the three attacks. In the won battles below
  // it is the hero who kicks.
  EXPECT_EQ(stage.boss->TriggerCount("Kick"), 1);
  EXPECT_TRUE(stage.hero->GetBool("Dead"));
  EXPECT_TRUE(stage.boss->GetBool("Win"));
  EXPECT_EQ(Battle().stateLevelInfo, StateLevelInfo::Lose);
  EXPECT_EQ(Battle().State(), State::Null) << "the finish puts the state back itself";
  EXPECT_EQ(world.LogCapture().Count(LogLevel::Error), 0);

  // Between battles everything goes back.
  Battle().ResetScene();
  EXPECT_FALSE(stage.rig->GetBool("BossBattle"));
  EXPECT_FALSE(stage.hero->GetBool("Dead"));
  EXPECT_FALSE(stage.boss->GetBool("Win"));
  EXPECT_EQ(stage.hero->GetTransform().Position(), heroStart);
  EXPECT_EQ(stage.hero->GetTransform().LocalScale(), Vec3::One());
  EXPECT_TRUE(stage.rig->Enabled());
}

TEST_F(BossBattle, ATapOpensTheWindowAndTheNextExchangeIsThePlayers) {
  EnterFight();
  Tap();  // read in the very frame the first exchange starts
  world.Step();
  // The exchange goes to the player because this window is open when the exchange is decided.
  EXPECT_FLOAT_EQ(Value().LastTimeDamage(), 0.3f);
  EXPECT_FLOAT_EQ(Value().Energy(), 9);
  EXPECT_EQ(stage.hero->TriggerCount("Attack"), 1);
  EXPECT_EQ(stage.boss->TriggerCount("Attack"), 0);

  // Taps during the exchange still add energy and refresh the window; quick ones reach its cap.
  for (int i = 0; i < 3; ++i) {
    Tap();
    world.Step();
  }
  EXPECT_FLOAT_EQ(Value().LastTimeDamage(), 0.6f);
  // Four taps at 9 each make 36. Energy drains by 6 a second, so three frames of 0.02 s take 0.36
  // and leave 35.64.
  EXPECT_NEAR(Value().Energy(), 36 - 3 * 6 * 0.02f, 1e-3f);
  EXPECT_EQ(stage.hero->TriggerCount("Attack"), 1) << "one exchange at a time";
  world.StepSeconds(1.3);
  // About 1.4 s into the exchange the player's blow has landed and taken 55, so a second one would
  // finish the boss.
  EXPECT_EQ(Value().HealsBoss(), 45);
  EXPECT_EQ(stage.boss->TriggerCount("Hit"), 1);
  // The window ran out long before this exchange ended: the boss strikes next.
  world.StepSeconds(1);
  EXPECT_EQ(stage.boss->TriggerCount("Attack"), 1);
}

TEST(ZRBossValueTest, EveryWriteStaysInRangeAndShowsOnItsGauge) {
  testing_support::TestWorld world;
  world.OpenEmptyScene();
  BossGauges gauges;
  // The gauges have to exist before the value does, because a new value is expected to show on
  // them at once.
  gauges.Build();
  ZRBossValue value;
  EXPECT_EQ(gauges.ui->healsPlayerBossBattle->fillAmount, 1);
  EXPECT_EQ(gauges.ui->energyBossBattle->fillAmount, 0);

  value.SetLastTimeDamage();
  EXPECT_FLOAT_EQ(value.LastTimeDamage(), 0.3f) << "one tap";
  value.SetLastTimeDamage();
  EXPECT_FLOAT_EQ(value.LastTimeDamage(), 0.6f) << "two taps: the cap";
  value.SetLastTimeDamage();
  EXPECT_FLOAT_EQ(value.LastTimeDamage(), 0.6f);
  // The argument is added to the window, not stored in its place: 0.6 - 1 would be -0.4, which is
  // held at 0.
  value.SetLastTimeDamage(-1);
  EXPECT_EQ(value.LastTimeDamage(), 0);

  value.AddEnergy(250);
  EXPECT_EQ(value.Energy(), 100);
  value.AddEnergy(-40);
  EXPECT_EQ(value.Energy(), 60);
  // Gauges show a fraction of 100, so an energy of 60 fills 0.6.
  EXPECT_FLOAT_EQ(gauges.ui->energyBossBattle->fillAmount, 0.6f);
  value.AddEnergy(-1000);
  EXPECT_EQ(value.Energy(), 0);

  // DamageFrom names the side that loses health, not the side that strikes.
  value.Damage(DamageFrom::Player, 35);
  EXPECT_EQ(value.HealsPlayer(), 65);
  EXPECT_FLOAT_EQ(gauges.ui->healsPlayerBossBattle->fillAmount, 0.65f);
  value.Damage(DamageFrom::Boss, 500);
  EXPECT_EQ(value.HealsBoss(), 0);
  EXPECT_EQ(gauges.ui->healsBossBossBattle->fillAmount, 0);
  value.SetHealsBoss(180);
  EXPECT_EQ(value.HealsBoss(), 100);
  // Negative damage heals, and the upper limit holds on this path too: 65 + 500 ends at 100.
  value.Damage(DamageFrom::Player, -500);
  EXPECT_EQ(value.HealsPlayer(), 100);
  // A value outside the enum must throw, not pass silently without hurting anyone.
  EXPECT_THROW(value.Damage(static_cast<DamageFrom>(7), 1), std::out_of_range);
}

TEST_F(BossBattle, AWinWithNoEnergyLeftHasNoFlightAndNoMultiplier) {
  EnterFight();
  // Just enough: one tap as each exchange is decided, so the energy has run out by the end.
  FightToTheEnd([&] { return !Battle().isAnimationAttack; });
  EXPECT_EQ(Battle().stateLevelInfo, StateLevelInfo::Win);
  // A won battle stays in BossFly when complete and waits for its caller to set Null, while a lost
  // one returns to Null by itself.
  EXPECT_EQ(Battle().State(), State::BossFly);
  // One tap's 9 points drain in 1.5 s at 6 a second, which is shorter than an exchange of 2.2 s,
  // so nothing is carried over.
  EXPECT_EQ(Value().Energy(), 0);
  EXPECT_EQ(Battle().endPosFly, Battle().startPosFly);
  EXPECT_EQ(Value().ScoreLevel, 0);
  EXPECT_EQ(stage.hero->TriggerCount("Kick"), 1);
  EXPECT_TRUE(stage.boss->GetBool("Dead"));
  EXPECT_FALSE(stage.rig->Enabled()) << "the battle moves the rig in the flight";
  for (auto& score : stage.bar->scoreObjects)
    EXPECT_TRUE(score->Owner().ActiveSelf()) << "the bar is shown";
}

TEST_F(BossBattle, AStrongFightSendsTheBossAlongTheWholeBar) {
  EnterFight();
  // Each tap adds 9 and a tenth of a second drains 0.6, so energy nears its limit of 100 in little
  // over a second.
  int frame = 0;
  FightToTheEnd([&] { return ++frame % 5 == 0; });  // ten taps a second
  EXPECT_EQ(Battle().stateLevelInfo, StateLevelInfo::Win);
  EXPECT_GT(Value().Energy(), 90);
  // The boss flies one unit per point of energy. With more than 90 points it passes the whole bar,
  // which is only 15.6 long, and so scores the last object's value.
  EXPECT_NEAR(stage.boss->GetTransform().Position().z, Battle().startPosFly.z + Value().Energy(),
              0.2f);
  EXPECT_FLOAT_EQ(Value().ScoreLevel, stage.bar->scoreObjects.back()->currentValue);
  EXPECT_EQ(stage.boss->GetBool("Fly"), true);
  EXPECT_TRUE(stage.hero->GetBool("Win"));
  EXPECT_EQ(stage.rig->GetTransform().Position().y, 17);
  EXPECT_LT(Quat::Angle(stage.rig->GetTransform().Rotation(), Quat::Euler(70, 0, 0)), 0.01f);
  EXPECT_EQ(world.LogCapture().Count(LogLevel::Error), 0);

  // The manager ends it; a second request for the same state is refused with the game's line.
  Battle().SetState(State::Null);
  // Going back to Null also withdraws the completed mark, so the next battle does not look
  // finished from its start.
  EXPECT_FALSE(Battle().IsSceneCompleted());
  Battle().SetState(State::Null);
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Error,
                                            "Невозможно устновить такое же состояние Null"));
  EXPECT_EQ(world.LogCapture().Count(LogLevel::Error), 1);
}

TEST(ZRMultiplicationBarTest, FortyObjectsRunFromOneToFourPointNineAndLightUpToTheTarget) {
  testing_support::TestWorld world;
  world.OpenEmptyScene();
  RegisterScoreTemplate();
  SceneObject& barObject = CreateObject("Bar");
  barObject.GetTransform().SetPosition({1, 0.5f, 10});
  auto* bar = barObject.AddComponent<vs::ZRMultiplicationBar>();
  bar->scoreObjectTemplate = {kScoreTemplate};
  world.Step();

  ASSERT_EQ(bar->scoreObjects.size(), 40u);
  auto& objects = bar->scoreObjects;
  EXPECT_EQ(objects.front()->text->text, "1.0");
  EXPECT_EQ(objects[14]->text->text, "2.4");
  // The text rounds to one decimal, but the value itself lies just under 2.4f, so compare these
  // values with a tolerance and not for equality.
  EXPECT_LT(objects[14]->currentValue, 2.4f) << "summed in single precision";
  EXPECT_EQ(objects.back()->text->text, "4.9");
  // Forty objects have 39 gaps of 0.4, which makes 15.6.
  EXPECT_NEAR(
      objects.back()->GetTransform().Position().z - objects.front()->GetTransform().Position().z,
      15.6f, 1e-4f);
  EXPECT_EQ(objects.back()->GetTransform().Position().x, 1);
  for (auto& o : objects) EXPECT_FALSE(o->Owner().ActiveSelf()) << "hidden from the first frame";

  // The argument says whether the bar is shown: true brings the objects out, and false, further
  // down, hides them again.
  bar->HideObject(true);
  SceneObject& flyer = CreateObject("Flyer");
  // Index 13 stands at 10 + 13 * 0.4 = 15.2, which is 1.95 ahead of the flyer; index 14 at 15.6 is
  // 2.35 ahead and has to stay unlit.
  flyer.GetTransform().SetPosition(
      {0, 0, 13.25f});  // within reach of the 14th (z 15.2), not the 15th
  bar->HideScoreObject(flyer.GetTransform());
  EXPECT_EQ(objects[13]->meshRenderer->SharedMaterial(), objects[13]->selectMaterial);
  EXPECT_TRUE(objects[13]->particleObject->ActiveSelf());
  EXPECT_EQ(objects[14]->meshRenderer->SharedMaterial(), objects[14]->defaultMaterial);

  flyer.GetTransform().SetPosition({0, 0, 23.65f});  // the last at z 25.6
  bar->HideScoreObject(flyer.GetTransform());
  // The flyer jumped 10.4 units in one go, yet the objects in between are lit as well, so a fast
  // flight leaves no gaps.
  for (auto& o : objects) EXPECT_TRUE(o->particleObject->ActiveSelf());

  // Hiding also puts back the materials and bursts, so the next battle starts with an unlit bar.
  bar->HideObject(false);
  EXPECT_EQ(objects[13]->meshRenderer->SharedMaterial(), objects[13]->defaultMaterial);
  EXPECT_FALSE(objects[13]->particleObject->ActiveSelf());
  EXPECT_FALSE(objects[13]->Owner().ActiveSelf());
}

TEST_F(BossBattle, FaultsAreLoggedAndChangeNothing) {
  // A fight without the battle's numbers cannot go on.
  Battle().SetState(State::Bossfightinprogress);
  world.Step(3);
  // StartCutScene was skipped, so each of the three frames finds no numbers, logs one error and
  // starts no attack.
  EXPECT_EQ(world.LogCapture().Count(LogLevel::Error), 3);
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Error,
                                            "Не удалось инициализировать данные игроков!"));
  EXPECT_EQ(stage.boss->TriggerCount("Attack"), 0);

  world.LogCapture().Clear();
  Battle().SetState(State::Bossfightfinished);
  // Asking for the state already held is refused: the state stays and one error is logged, the
  // only one counted below.
  Battle().SetState(State::Bossfightfinished);
  EXPECT_EQ(Battle().State(), State::Bossfightfinished);
  EXPECT_TRUE(world.LogCapture().ContainsAt(
      LogLevel::Error, "Невозможно устновить такое же состояние Bossfightfinished"));
  world.Step(3);
  EXPECT_EQ(world.LogCapture().Count(LogLevel::Error), 1) << "a finished state does nothing";

  // One battle per scene: a second one goes with its object.
  SceneObject& second = CreateObject("SecondBattle");
  second.AddComponent<vs::ZRBossBattle>();
  world.Step();
  // Here the duplicate takes its whole object with it, and Instance still points to the first
  // battle.
  EXPECT_EQ(Engine::Get().FindObject("SecondBattle"), nullptr);
  EXPECT_EQ(vs::ZRBossBattle::Instance.Get(), &Battle());
}

}  // namespace
}  // namespace boss_test
