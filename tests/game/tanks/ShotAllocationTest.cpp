// A shot allocates nothing: this file replaces the global allocation functions of the test
// binary with ones that count while the flag is on (and only then).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "game/audio/VSSoundManager.hpp"
#include "game/buffs/VSMyBuff.hpp"
#include "game/gameplay/GameplayFixture.hpp"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};

void* Allocate(std::size_t size) {
  if (gCounting.load(std::memory_order_relaxed))
    gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  if (gCounting.load(std::memory_order_relaxed))
    gAllocations.fetch_add(1, std::memory_order_relaxed);
  const auto a = static_cast<std::size_t>(align);
  const std::size_t rounded = (size + a - 1) / a * a;
  if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t align) {
  return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace gameplay_test {
namespace {

using namespace engine;

class CountAllocations {
 public:
  CountAllocations() {
    gAllocations = 0;
    gCounting = true;
  }
  ~CountAllocations() { gCounting = false; }
  long Count() const { return gAllocations.load(); }
};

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
    allocations += counter.Count();
  }
  EXPECT_EQ(tank.ShotCount() - before, 100);
  // Switching a pooled projectile on is part of the shot: the engine's activation must not
  // allocate either once warm (its list of components coming alive, its child snapshot).
  EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace gameplay_test
