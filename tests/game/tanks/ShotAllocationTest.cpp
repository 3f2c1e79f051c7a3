// A shot allocates nothing, counted by the test binary's counting allocator.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "game/audio/VSSoundManager.hpp"
#include "game/buffs/VSMyBuff.hpp"
#include "game/gameplay/GameplayFixture.hpp"
#include "support/AllocationCount.hpp"

namespace gameplay_test {
namespace {

using namespace engine;

using CountAllocations = testing_support::CountedAllocations;

TEST_F(GameplayWorld, HundredShotsAfterWarmUpAllocateNothing) {
  // The real shot path: a buff manager for the damage bonus, a sound manager with a shot clip.
  CreateObject("Buffs").AddComponent<vs::VSMyBuff>();
  vs::VSSoundManager::InstantiateSingleton(false);
  auto* sound = vs::VSSoundManager::Instance();
  sound->audioSource = sound->Owner().AddComponent<AudioSource>();
  sound->tankShootingClips.push_back(
      AudioClip::FromSamples("shot", std::vector<float>(800, 0.1f), 1, 8000));
  StartManager();
  EnterGame();

  auto fireOnce = [&](vs::Tanks& tank) {
    tank.ShotChargeStart({0, 0});  // a tap: press and release
    tank.ShotChargeAbort(false);
  };
  // Warm up: every tank fires, projectiles come alive, fly, and go back to their pools.
  for (int i = 0; i < 30; ++i) {
    world.Step(11);
    for (int t = 0; t < 3; ++t) fireOnce(Tank(t));
  }
  world.StepSeconds(3);

  vs::Tanks& tank = Tank(1);
  const int before = tank.ShotCount();
  long allocations = 0;
  for (int i = 0; i < 100; ++i) {
    world.Step(11);  // 0.22 s: the spacing allows the next shot
    CountAllocations counter;
    fireOnce(tank);
    allocations += static_cast<long>(counter.Count());
  }
  EXPECT_EQ(tank.ShotCount() - before, 100);
  // Switching a pooled projectile on is part of the shot: the engine's activation must not
  // allocate either once warm (its list of components coming alive, its child snapshot).
  EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace gameplay_test
