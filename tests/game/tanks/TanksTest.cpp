/*
 * Tests how a press and release on a tank becomes a coloured projectile from its pool, and how
 * moving towers and the game state hold fire back. The tests call ShotChargeStart and
 * ShotChargeAbort directly instead of sending input, advance simulated time, then read the shot
 * count, the shot timer and the pool entries. TankFiring starts in the game state; the tests on
 * plain GameplayWorld choose the state themselves. The closing parabola test is pure arithmetic
 * and needs no world.
 */
#include <gtest/gtest.h>

#include "engine/render/MeshFilter.hpp"
#include "game/gameplay/GameplayFixture.hpp"
#include "game/tanks/MathParabola.hpp"

namespace gameplay_test {
namespace {

using namespace engine;
using vs::GameplayState;
using vs::Tanks;

// Tanks driven directly, in the game state, with every tower standing still.
class TankFiring : public GameplayWorld {
 protected:
  // The manager must run before the game state is entered. Half a second is longer than the 0.2 s
  // spacing, so a test's first shot is not held back.
  void SetUp() override {
    StartManager();
    EnterGame();
    world.StepSeconds(0.5);  // towers settled, last shots long ago
  }
};

TEST_F(TankFiring, TwoTapsCloserThanTheSpacingFireOnce) {
  Tanks& tank = Tank(0);
  tank.ShotChargeStart({0, 0});
  tank.ShotChargeAbort(false);
  EXPECT_EQ(tank.ShotCount(), 1);
  world.StepSeconds(0.1);
  tank.ShotChargeStart({0, 0});
  tank.ShotChargeAbort(false);
  EXPECT_EQ(tank.ShotCount(), 1) << "the second tap comes within 0.2 s of the shot";
  // 0.1 + 0.12 = 0.22 s since the shot, past the spacing, so it is the forced abort alone that
  // prevents the next one.
  world.StepSeconds(0.12);
  tank.ShotChargeStart({0, 0});
  EXPECT_EQ(tank.ShotChargeAbort(true), (Tanks::ChargeTimes{0, tank.LastShootTime()}))
      << "a forced abort fires nothing";
  EXPECT_EQ(tank.ShotCount(), 1);
  // The abort above already ended the charge, so this one finds nothing to release and returns
  // zeros.
  EXPECT_EQ(tank.ShotChargeAbort(false), (Tanks::ChargeTimes{0, 0})) << "not charging";
}

TEST_F(TankFiring, ShotTakesItsTowersColourDirectionAndDamage) {
  Tanks& tank = Tank(2);
  tank.ShotChargeStart({0, 0});
  tank.ShotChargeAbort(false);
  // Stops the test unless one entry is in use, as entry 0 is read next.
  ASSERT_EQ(tank.PoolFire.InUse(), 1);
  vs::VSFire* fire = tank.PoolFire.entries[0].Objects->GetComponent<vs::VSFire>();
  EXPECT_EQ(fire->color, vs::VSColor::Red);
  EXPECT_EQ(fire->damage, 1) << "no upgrade, no buff: the base damage";
  EXPECT_TRUE(fire->particel[2]->ActiveSelf());
  EXPECT_FALSE(fire->particel[0]->ActiveSelf());
  EXPECT_EQ(fire->Owner().GetComponent<MeshFilter>()->mesh, nullptr);
  const Vec3 start = fire->GetTransform().Position();
  EXPECT_NEAR(start.x, kLaneX[2], 1e-3f);
  world.StepSeconds(0.5);
  const Vec3 later = fire->GetTransform().Position();
  EXPECT_NEAR(later.z - start.z, 5, 0.25f) << "10 units a second away from the tanks";
  // With the 0.5 s above this makes 3 s, or 30 units of flight at 10 units a second.
  world.StepSeconds(2.5);
  EXPECT_FALSE(fire->Owner().ActiveSelf()) << "back in the pool past depth 27";
  EXPECT_FALSE(fire->particel[2]->ActiveSelf());
}

TEST_F(TankFiring, AllTwentyInFlightSkipFurtherShotsButStillResetTheTimers) {
  Tanks& tank = Tank(1);
  EXPECT_EQ(tank.PoolFire.Count(), Tanks::PoolSize);
  // Passing true counts inactive projectiles too, which is what the waiting ones are: 3 tanks with
  // 20 each make 60.
  EXPECT_EQ(Engine::Get().FindObjectsOfType<vs::VSFire>(true).size(), 3u * Tanks::PoolSize)
      << "each tank made its 20 once";
  // Every projectile of the tank in use, flying away from the track.
  for (auto& e : tank.PoolFire.entries) {
    // Setting a position also marks the entry as in use. From z -50 and turned round, it flies
    // away from depth 27 and does not return to the pool during the test.
    e.SetPositions({0, 0, -50});
    e.Objects->GetTransform().SetRotation(Quat::Euler(0, 180, 0));
  }
  // Longer than the spacing, so the shot below is skipped for want of a projectile and not because
  // of the timer.
  world.StepSeconds(0.3);
  EXPECT_EQ(tank.PoolFire.FreeObject(), nullptr);
  tank.ShotChargeStart({0, 0});
  tank.ShotChargeAbort(false);
  EXPECT_EQ(tank.ShotCount(), 0);
  EXPECT_EQ(tank.LastShootTime(), 0) << "the skipped shot still resets the timer";
  EXPECT_EQ(tank.PoolFire.Count(), Tanks::PoolSize) << "the pool never grows";

  // One comes back: the next shot takes exactly that one.
  tank.PoolFire.entries[7].SetIsJobs(false);
  // The skipped shot reset the timer, so the spacing has to pass again before the freed entry can
  // be used.
  world.StepSeconds(0.3);
  tank.ShotChargeStart({0, 0});
  tank.ShotChargeAbort(false);
  EXPECT_EQ(tank.ShotCount(), 1);
  EXPECT_EQ(tank.PoolFire.entries[7].Objects->GetComponent<vs::VSFire>()->color,
            vs::VSColor::Yellow);
}

TEST_F(TankFiring, MovingTowerCannotFireEvenWhenHeld) {
  manager->ShiftTanks(vs::VectorDrag::Left);  // every tower jumps or slides to the next tank
  Tanks& tank = Tank(2);
  // Read after the shift, which changes the tower a tank points to.
  vs::Tower* tower = tank.targetTower.Get();
  ASSERT_TRUE(tower->IsFlip());
  EXPECT_TRUE(tower->IsFlipY()) << "tank 2 takes tower 0 from 6 units away: a jump";
  EXPECT_FALSE(Tank(0).targetTower->IsFlipY()) << "3 units: a slide";
  EXPECT_FALSE(tower->particleState->ActiveSelf()) << "no ready effect while moving";
  tank.ShotChargeStart({0, 0});
  // Fifteen steps are 0.3 s, beyond the spacing, so only the moving tower holds the shot back. The
  // press is not released and stays active.
  world.Step(15);
  EXPECT_TRUE(tower->IsFlip());
  EXPECT_EQ(tank.ShotCount(), 0);
  world.StepSeconds(2);
  EXPECT_FALSE(tower->IsFlip());
  EXPECT_TRUE(tower->particleState->ActiveSelf());
  // At least one and not an exact number, since a held tank can fire again during the two seconds.
  EXPECT_GE(tank.ShotCount(), 1) << "standing again, the held tank fires";
  // The colour follows the tower and not the tank: tank 2 fired red with its first tower and fires
  // blue with tower 0.
  EXPECT_EQ(tank.PoolFire.entries[0].Objects->GetComponent<vs::VSFire>()->color, vs::VSColor::Blue);
}

TEST_F(GameplayWorld, TowerMovedOutsideTheGameSnapsToItsTank) {
  StartManager();  // lobby
  manager->ShiftTanks(vs::VectorDrag::Right);
  for (int i = 0; i < 3; ++i) {
    vs::Tower& tower = *Tank(i).targetTower;
    // Compared before a step has run, so the tower must be placed within ShiftTanks itself.
    EXPECT_LT(
        Vec3::Distance(tower.GetTransform().Position(), Tank(i).myTower->GetTransform().Position()),
        1e-3f);
  }
  world.Step(1);
  EXPECT_FALSE(Tank(0).targetTower->IsFlip());
}

TEST_F(GameplayWorld, TanksStopChargingOutsideTheGame) {
  StartManager();
  EnterGame();
  Tank(0).ShotChargeStart({0, 0});
  // Leaves the game with the press still held; the charge must end without being turned into a
  // shot.
  manager->SetGameplayState(GameplayState::Lobby);
  world.Step(2);
  EXPECT_FALSE(Tank(0).ShotingCharging());
  EXPECT_EQ(Tank(0).ShotCount(), 0);
}

TEST(MathParabolaTest, ArcsFromGroundToGroundAndOnlyTheSpreadIsClamped) {
  const Vec3 a{0, 3, 0}, b{4, 7, 10};
  struct Case {
    float t;
    Vec3 expected;
  };
  // The heights 3 and 7 of the end points are ignored. Height follows 4 * 6 * t * (1 - t): 6 at t
  // = 0.5, and 24 * 1.5 * -0.5 = -18 at t = 1.5, while x and z stop at the end point.
  for (const Case& c : {Case{0, {0, 0, 0}}, Case{0.5f, {2, 6, 5}}, Case{1, {4, 0, 10}},
                        Case{1.5f, {4, -18, 10}}, Case{-0.5f, {0, -18, 0}}}) {
    const Vec3 p = vs::MathParabola::Parabola(a, b, 6, c.t);
    EXPECT_NEAR(p.x, c.expected.x, 1e-5f) << c.t;
    EXPECT_NEAR(p.y, c.expected.y, 1e-5f) << c.t;
    EXPECT_NEAR(p.z, c.expected.z, 1e-5f) << c.t;
  }
}

}  // namespace
}  // namespace gameplay_test
