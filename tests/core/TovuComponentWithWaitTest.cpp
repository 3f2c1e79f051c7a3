/*
 * Checks when a component's enable and disable hooks run, given that the core may still be
 * starting up and the singleton it needs may not exist yet. The tests hold the core in
 * LoadedWaitSystems, toggle a component that counts its hook calls, then release the core and step
 * frames. Until the release a toggle only leaves a wait behind, and the next toggle replaces it.
 */
#include <gtest/gtest.h>

#include "core/TovuComponentWithWait.hpp"
#include "core/TovuGameCore.hpp"
#include "core/TovuSingleton.hpp"
#include "engine/Engine.hpp"
#include "engine/Time.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using testing_support::TestWorld;
using tovu::TovuGameCore;
using CoreState = TovuGameCore::CoreState;

namespace wait_test {
struct Needed : tovu::TovuSingleton<Needed> {};
// Counts the hook calls instead of flagging them, so a hook that runs twice is caught too.
struct Waiter : tovu::TovuComponentWithWait<Needed> {
  int enables = 0;
  int disables = 0;
  void TovuOnEnable() override { ++enables; }
  void TovuOnDisable() override { ++disables; }
};
}  // namespace wait_test

namespace {

using wait_test::Needed;
using wait_test::Waiter;

class TovuComponentWithWaitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.OpenEmptyScene();
    // SetLoadedAllSystems moves the core on only from this state; from another one FinishStartup
    // would change nothing.
    TovuGameCore::SetState(CoreState::LoadedWaitSystems);
  }
  static void FinishStartup() { TovuGameCore::SetLoadedAllSystems(); }
  TestWorld world;
};

TEST(TovuComponentWithWaitStartTest, EnableLogicWaitsForStartupAndTheSingleton) {
  for (bool singletonFirst : {true, false}) {
    // Each pass builds its own world, because a singleton left from the first pass would spoil the
    // second, which has to begin without one.
    TestWorld fresh;
    fresh.OpenEmptyScene();
    TovuGameCore::SetState(CoreState::LoadedWaitSystems);
    if (singletonFirst) Needed::InstantiateSingleton(false);
    auto* w = CreateObject("w").AddComponent<Waiter>();
    fresh.Step(5);
    EXPECT_EQ(w->enables, 0);
    TovuGameCore::SetLoadedAllSystems();
    fresh.Step(5);
    if (!singletonFirst) {
      EXPECT_EQ(w->enables, 0) << "still waiting for the singleton";
      Needed::InstantiateSingleton(false);
      fresh.Step(2);
    }
    EXPECT_EQ(w->enables, 1) << "singleton first " << singletonFirst;
    EXPECT_EQ(w->disables, 0);
  }
}

TEST_F(TovuComponentWithWaitTest, DisabledBeforeStartupNeverEnablesAndDisablesOnceStartupIsDone) {
  Needed::InstantiateSingleton(false);
  auto* w = CreateObject("w").AddComponent<Waiter>();
  world.Step(2);
  // Replaces the pending enable wait, so only the disable hook is due when start-up ends. A
  // disable hook can therefore run with no enable hook before it.
  w->SetEnabled(false);
  world.Step(3);
  FinishStartup();
  world.Step(5);
  EXPECT_EQ(w->enables, 0);
  EXPECT_EQ(w->disables, 1);
}

TEST_F(TovuComponentWithWaitTest, QuickTogglesRunOnlyTheLastWish) {
  Needed::InstantiateSingleton(false);
  auto* w = CreateObject("w").AddComponent<Waiter>();
  world.Step();
  w->SetEnabled(false);
  world.Step();
  w->SetEnabled(true);  // re-enabled during the disable wait: no TovuOnDisable
  world.Step();
  FinishStartup();
  world.Step(5);
  EXPECT_EQ(w->enables, 1) << "the first enable wait was cut short by the disable";
  EXPECT_EQ(w->disables, 0);

  // Once start-up is done both sides run at once.
  w->SetEnabled(false);
  EXPECT_EQ(w->disables, 1);
  w->SetEnabled(true);
  EXPECT_EQ(w->enables, 2);
}

TEST_F(TovuComponentWithWaitTest, DisableLogicDoesNotWaitForAMissingSingleton) {
  auto* w = CreateObject("w").AddComponent<Waiter>();
  w->SetEnabled(false);
  FinishStartup();
  world.Step(5);
  Needed::InstantiateSingleton(false);
  world.Step(5);
  // The hook is dropped, not postponed: the singleton was missing when start-up finished, and
  // creating it later does not bring the call back.
  EXPECT_EQ(w->disables, 0);
  EXPECT_EQ(w->enables, 0);
}

TEST_F(TovuComponentWithWaitTest, WaitsStandStillWhileTheGameIsPaused) {
  Needed::InstantiateSingleton(false);
  auto* w = CreateObject("w").AddComponent<Waiter>();
  // Both conditions hold from the next line on, yet 30 frames at scale 0 do not move the wait. One
  // frame at normal scale then completes it.
  Time::SetTimeScale(0);
  FinishStartup();
  world.Step(30);
  EXPECT_EQ(w->enables, 0);
  Time::SetTimeScale(1);
  world.Step();
  EXPECT_EQ(w->enables, 1);
}

TEST_F(TovuComponentWithWaitTest, ADestroyedComponentsWaitsEndQuietly) {
  Needed::InstantiateSingleton(false);
  auto& o = CreateObject("w");
  o.AddComponent<Waiter>();
  Destroy(o);
  world.Step();
  FinishStartup();
  world.Step(5);  // the waits hold the component weakly: nothing runs, nothing crashes
  EXPECT_EQ(world.LogCapture().Count(LogLevel::Error), 0);
}

}  // namespace
