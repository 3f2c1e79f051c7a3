#include <gtest/gtest.h>

#include "game/gameplay/GameplayFixture.hpp"
#include "game/mortars/VSMortal.hpp"
#include "game/mortars/VSMortalLevelEvent.hpp"
#include "game/mortars/VSMortalManager.hpp"

namespace gameplay_test {
namespace {

using namespace engine;

// A level of three coins with the battery called after its first object, and a battery with
// one mortar (its shells are never needed: landings are reported by hand).
class MortarLevelWorld : public GameplayWorld {
 protected:
  void SetUp() override {
    vs::Level level;
    level.mortarCount = 2;
    level.mortarAfterObject = 0;
    level.mortarStunSeconds = 1.5f;
    for (int i = 0; i < 3; ++i)
      level.LevelObjects.push_back(
          Object("GT.Coin", vs::LevelObject::TypeObject::Money, 0, vs::VSColor::Blue, 2));
    InstallLevels({level});
    SceneObject& root = CreateObject("Battery");
    root.GetTransform().SetPositionAndRotation({-6, 0, 40}, Quat::Euler(0, 180, 0));
    battery = root.AddComponent<vs::VSMortalManager>();
    battery->shotPos = {-6, 0, 30};
    battery->endPos = {-6, 0, 40};
    battery->speed = 40;
    mortal = root.CreateChild("Mortar").AddComponent<vs::VSMortal>();
    battery->mortals.emplace_back(mortal);
    event = CreateObject("MortarLevelEvent").AddComponent<vs::VSMortalLevelEvent>();
    event->battery = battery;
    StartManager();
  }
  vs::VSMortalManager* battery = nullptr;
  vs::VSMortal* mortal = nullptr;
  vs::VSMortalLevelEvent* event = nullptr;
};

TEST_F(MortarLevelWorld, TheLevelCallsTheBatteryAndAShellByTheTanksJamsThatGunForAWhile) {
  settings->ButtonStartGame();
  world.StepSeconds(0.5);  // generation; the first object comes out a second into play
  ASSERT_EQ(manager->CurrentGameplayState(), vs::GameplayState::Game);
  EXPECT_EQ(battery->CurrentPhase(), vs::VSMortalManager::Phase::Idle) << "not before its object";
  world.StepSeconds(1.0);
  EXPECT_NE(battery->CurrentPhase(), vs::VSMortalManager::Phase::Idle);

  ASSERT_TRUE(mortal->landed);
  const Vec3 left = Tank(0).GetTransform().Position();
  EXPECT_EQ(vs::VSMortalLevelEvent::TankHitBy(left + Vec3{0.5f, 0, 4}), &Tank(0));
  EXPECT_EQ(vs::VSMortalLevelEvent::TankHitBy(left + Vec3{0, 0, 9}), nullptr) << "too far up";
  EXPECT_EQ(vs::VSMortalLevelEvent::TankHitBy(left + Vec3{1.5f, 0, 2}), nullptr) << "between lanes";
  mortal->landed(left + Vec3{0, 0, 3});
  EXPECT_TRUE(event->Jammed(0));
  EXPECT_FALSE(Tank(0).Enabled());
  EXPECT_TRUE(Tank(1).Enabled());
  world.StepSeconds(1.6);
  EXPECT_FALSE(event->Jammed(0));
  EXPECT_TRUE(Tank(0).Enabled());

  // Leaving play stops the battery and frees a jammed gun at once.
  mortal->landed(Tank(2).GetTransform().Position() + Vec3{0, 0, 2});
  EXPECT_FALSE(Tank(2).Enabled());
  manager->SetGameplayState(vs::GameplayState::Lose);
  world.Step(3);
  EXPECT_TRUE(Tank(2).Enabled());
  EXPECT_EQ(battery->CurrentPhase(), vs::VSMortalManager::Phase::RollingOut)
      << "no further volley: it goes back";
}

}  // namespace
}  // namespace gameplay_test
