/*
 * Runs a battery of three mortars through whole firing cycles in a scene built by code, and checks
 * how many shells leave and where the battery comes to rest. The fixture registers the templates,
 * builds the battery and keeps raw pointers into that scene. A test starts a run with a shot
 * count, steps the world until the phase returns to Idle, then reads the counters. Shots are
 * counted both per mortar and on the battery, and the two can differ.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/SphereCollider.hpp"
#include "game/mortars/VSMortal.hpp"
#include "game/mortars/VSMortalManager.hpp"
#include "game/tanks/VSBullet.hpp"
#include "support/TestWorld.hpp"

namespace {

using namespace engine;

// A battery of three mortars at z = 30 rolling in to z = 20 (facing -z); each shell flies to a
// marked point on the ground in about a second and bursts on its marker.
class BatteryWorld : public ::testing::Test {
 protected:
  BatteryWorld() {
    world.OpenEmptyScene();
    Engine::RegisterTemplate("MT.Shell", [](SceneObject& root) {
      root.AddComponent<SphereCollider>(0.3f, Vec3{}, true);
      root.AddComponent<vs::VSBullet>()->speed = 1;
    });
    // No VSBullet here, unlike MT.Shell, so a mortar using this template has nothing to launch.
    Engine::RegisterTemplate("MT.Dud", [](SceneObject& root) { root.SetName("Dud"); });
    Engine::RegisterTemplate("MT.Marker", [](SceneObject& root) {
      root.SetTag("Marker");
      root.AddComponent<SphereCollider>(0.6f, Vec3{}, true);
    });
    SceneObject& root = CreateObject("Battery");
    // The half turn also mirrors x: mortals[0], at local x -2, stands at world x 2.
    root.GetTransform().SetPositionAndRotation({0, 0, 30}, Quat::Euler(0, 180, 0));
    battery = root.AddComponent<vs::VSMortalManager>();
    battery->shotPos = {0, 0, 20};
    battery->endPos = {0, 0, 30};
    battery->speed = 10;
    for (float x : {-2.0f, 0.0f, 2.0f}) {
      SceneObject& m = root.CreateChild("Mortar");
      m.GetTransform().SetLocalPosition({x, 0, 0});
      auto* mortal = m.AddComponent<vs::VSMortal>();
      mortal->bulletTemplate = {"MT.Shell"};
      mortal->markerTemplate = {"MT.Marker"};
      mortal->markerType = vs::VSMortal::MarkerType::Label;
      mortal->minSpawnPositions = {-1, 0, 5};
      mortal->maxSpawnPositions = {1, 0, 8};
      battery->mortals.emplace_back(mortal);
      mortals.push_back(mortal);
    }
  }
  int Shells() const {
    int n = 0;
    for (auto* m : mortals) n += m->ShotCount();
    return n;
  }
  // Returns at once if the battery is already Idle, so call it after StartShooting. Running out of
  // maxSeconds raises no failure here; the checks that follow must show it.
  void RunUntilIdle(double maxSeconds = 60) {
    for (double t = 0;
         t < maxSeconds && battery->CurrentPhase() != vs::VSMortalManager::Phase::Idle; t += 0.1)
      world.StepSeconds(0.1);
  }

  testing_support::TestWorld world{0.02};
  vs::VSMortalManager* battery = nullptr;
  std::vector<vs::VSMortal*> mortals;
};

TEST_F(BatteryWorld, ACountOfZeroRollsInAndStraightBackOut) {
  battery->StartShooting(0);
  EXPECT_EQ(battery->CurrentPhase(), vs::VSMortalManager::Phase::RollingIn);
  bool reachedShotPos = false;
  for (int i = 0; i < 300 && battery->CurrentPhase() != vs::VSMortalManager::Phase::Idle; ++i) {
    world.Step();
    // Recorded during the run because the battery is back near z 30 by the end. The 0.3 is slack
    // around shotPos at z 20.
    reachedShotPos = reachedShotPos || battery->GetTransform().Position().z < 20.3f;
  }
  EXPECT_TRUE(reachedShotPos);
  EXPECT_EQ(battery->CurrentPhase(), vs::VSMortalManager::Phase::Idle);
  EXPECT_EQ(Shells(), 0);
  EXPECT_NEAR(battery->GetTransform().Position().z, 30, 0.25f);
}

TEST_F(BatteryWorld, ThreeMortarsAndACountOfFourFireTwoFullVolleys) {
  battery->StartShooting(4);
  RunUntilIdle();
  // Volleys are whole: after three shots the count of 4 is not yet met, so a second volley brings
  // the total to 6.
  EXPECT_EQ(Shells(), 6);
  for (auto* m : mortals) EXPECT_EQ(m->ShotCount(), 2);
  EXPECT_EQ(battery->ShotCount(), 6);
  for (auto* shell : Engine::Get().FindObjectsOfType<vs::VSBullet>()) EXPECT_FALSE(shell->IsLife());
  for (auto* m : mortals) EXPECT_TRUE(m->marker.empty()) << "each burst takes its markers";
}

TEST_F(BatteryWorld, AStopDuringAVolleyEndsTheShotInFlightAndNoFurtherVolleyStarts) {
  battery->StartShooting(9);
  // Until the first mortar's shell is on its way.
  for (int i = 0; i < 500 && mortals[0]->ShotCount() == 0; ++i) world.Step();
  // The loop above can also end at its 500 step limit, so make sure a shell really left before
  // stopping.
  ASSERT_EQ(mortals[0]->ShotCount(), 1);
  ASSERT_EQ(mortals[0]->marker.size(), 1u);
  battery->StopMortal();
  EXPECT_TRUE(mortals[0]->marker.empty()) << "the markers go at once";
  world.Step(2);
  for (auto* shell : Engine::Get().FindObjectsOfType<vs::VSBullet>())
    EXPECT_FALSE(shell->IsLife()) << "the shell in flight is gone; the next one is still aimed";
  RunUntilIdle();
  EXPECT_EQ(Shells(), 3) << "the rest of that volley still fires, nothing after it";
  EXPECT_NEAR(battery->GetTransform().Position().z, 30, 0.25f) << "it still rolls out";
}

TEST_F(BatteryWorld, AShellTemplateWithoutAShellFiresNothing) {
  for (auto* m : mortals) m->bulletTemplate = {"MT.Dud"};
  battery->StartShooting(3);
  RunUntilIdle();
  EXPECT_EQ(Shells(), 0);
  // The battery counts shots that ended, the mortars count shells launched, hence 3 here against 0
  // above.
  EXPECT_EQ(battery->ShotCount(), 3) << "each shot ends after its aim";
  // The template names its root "Dud", so an instance left behind would be found by that name.
  EXPECT_EQ(Engine::Get().FindObject("Dud"), nullptr);
}

}  // namespace
