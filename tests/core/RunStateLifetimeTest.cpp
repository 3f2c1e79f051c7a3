// What one engine made is gone in the next: a singleton, an installed service and
// the dispatcher's queue, with a worker's poster outliving its run. (Fonts belong to the
// platform's text rasteriser, which is the machine's and outlives every engine.)
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/TovuMainThreadDispatcherPlayMode.hpp"
#include "core/TovuSingleton.hpp"
#include "services/ads/IAdsService.hpp"
#include "services/ads/ScriptedAds.hpp"
#include "support/TestWorld.hpp"

using testing_support::TestWorld;
using tovu::TovuMainThreadDispatcherPlayMode;

namespace run_state_lifetime_test {
struct Keeper : tovu::TovuSingleton<Keeper> {};
}  // namespace run_state_lifetime_test

using run_state_lifetime_test::Keeper;

TEST(RunStateLifetimeTest, WhatOneEngineMadeIsGoneInTheNext) {
  std::weak_ptr<services::IAdsService> ads;
  std::function<void(std::function<void()>)> poster;
  bool ranLate = false;
  {
    TestWorld world;
    world.OpenEmptyScene();
    ASSERT_NE(Keeper::Instance(), nullptr);
    auto installed = std::make_shared<services::ScriptedAds>();
    ads = installed;
    services::IAdsService::Install(std::move(installed));
    TovuMainThreadDispatcherPlayMode::Enqueue([&ranLate] { ranLate = true; });
    poster = TovuMainThreadDispatcherPlayMode::Poster();
  }
  EXPECT_TRUE(ads.expired()) << "the service ended with its engine";
  poster([&ranLate] { ranLate = true; });  // a worker finishing after its run: dropped

  TestWorld next;
  next.OpenEmptyScene();
  EXPECT_FALSE(Keeper::HasInstance());
  EXPECT_TRUE(Keeper::IsDestroyed());
  EXPECT_EQ(services::IAdsService::Current(), nullptr);
  EXPECT_EQ(TovuMainThreadDispatcherPlayMode::ActionsCount(), 0);
  ASSERT_NE(TovuMainThreadDispatcherPlayMode::Instance(), nullptr);
  next.Step(2);
  EXPECT_FALSE(ranLate) << "work queued for a run that ended never runs in the next";
}
