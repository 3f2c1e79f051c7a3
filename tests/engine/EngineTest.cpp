#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Engine.hpp"
#include "engine/Routine.hpp"
#include "engine/RunState.hpp"
#include "engine/Task.hpp"
#include "engine/anim/TweenSystem.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Counts the frames its routine wakes up in.
struct FrameTicker : Component {
  int wakes = 0;
  void Start() override { StartRoutine(Tick()); }
  Routine Tick() {
    // The routine never ends by itself. It waits before it counts, so the step that starts it
    // leaves wakes at 0 and each later frame of its own engine adds one.
    for (;;) {
      co_await wait::NextFrame();
      ++wakes;
    }
  }
};

int gClears = 0;
// A slot of the run's state that counts its ends.
struct CountedRunSlot {
  CountedRunSlot() = default;
  CountedRunSlot(const CountedRunSlot&) = delete;
  CountedRunSlot& operator=(const CountedRunSlot&) = delete;
  ~CountedRunSlot() { ++gClears; }
};

Task<void> WaitOneFrame() { co_await wait::NextFrame(); }

TEST(EngineTest, TwoEnginesInOneProcessKeepTheirOwnStateAndTheCurrentOneIsReached) {
  TestWorld first;
  first.OpenEmptyScene("First");
  FrameTicker* ticker = CreateObject("ticker").AddComponent<FrameTicker>();
  Engine::RegisterTemplate("FirstOnly", [](SceneObject&) {});
  first.Step();  // the ticker starts and parks its routine

  TestWorld second;
  EXPECT_EQ(&Engine::Get(), &second.Engine()) << "the newest engine is current";
  EXPECT_FALSE(Engine::SceneRegistered("First"));
  EXPECT_FALSE(Engine::TemplateRegistered("FirstOnly"));
  // Asking for a template that only the other engine knows gives null.
  EXPECT_EQ(second.Engine().Instantiate("FirstOnly"), nullptr);
  EXPECT_EQ(first.Engine().GetScheduler().Parked(), 1u);
  EXPECT_EQ(second.Engine().GetScheduler().Parked(), 0u);
  EXPECT_EQ(PhysicsSystem::Current(), second.Engine().GetSystem<PhysicsSystem>());
  EXPECT_NE(PhysicsSystem::Current(), first.Engine().GetSystem<PhysicsSystem>());
  EXPECT_EQ(TweenSystem::Current(), second.Engine().GetSystem<TweenSystem>());

  second.OpenEmptyScene("Second");
  second.Step(5);
  EXPECT_EQ(ticker->wakes, 0) << "the second engine's frames do not wake the first's routines";
  EXPECT_EQ(Time::FrameCount(), 5);

  first.Step(2);  // its frames make it current while they run
  EXPECT_EQ(ticker->wakes, 2);
  EXPECT_EQ(&Engine::Get(), &second.Engine());
  EXPECT_EQ(Time::FrameCount(), 5);
  {
    Engine::Scope use(first.Engine());
    // The first engine ran one step at the beginning and two just now, which makes 3, while the
    // second stays at its own 5.
    EXPECT_EQ(Time::FrameCount(), 3);
    EXPECT_TRUE(Engine::SceneRegistered("First"));
    EXPECT_FALSE(Engine::SceneRegistered("Second"));
    Log::Info("a line of the first run");
  }
  Log::Info("a line of the second run");
  EXPECT_TRUE(first.LogCapture().Contains("a line of the first run"));
  EXPECT_FALSE(first.LogCapture().Contains("a line of the second run"));
  EXPECT_TRUE(second.LogCapture().Contains("a line of the second run"));
  EXPECT_FALSE(second.LogCapture().Contains("a line of the first run"));
}

TEST(EngineTest, WhenTheNewerEngineEndsTheOlderOneIsCurrentAgain) {
  gClears = 0;
  TestWorld first;
  first.OpenEmptyScene();
  FrameTicker* ticker = CreateObject("ticker").AddComponent<FrameTicker>();
  first.Step();
  {
    TestWorld second;
    RunSlot<CountedRunSlot>();
    RunSlot<CountedRunSlot>();  // asked for twice, made once
  }
  EXPECT_EQ(gClears, 1);
  ASSERT_EQ(&Engine::Get(), &first.Engine());
  first.Step(3);
  EXPECT_EQ(ticker->wakes, 3);
  EXPECT_EQ(first.LogCapture().Count(LogLevel::Error), 0);
}

TEST(EngineTest, WhatIsRegisteredWithNoEngineWaitsForTheNextOneAndGoesWithIt) {
  // An engine still alive here would take the registration itself, and nothing would be left
  // waiting.
  ASSERT_FALSE(Engine::Exists());
  Engine::RegisterScene("Waiting", [](Scene&) {});
  EXPECT_TRUE(Engine::SceneRegistered("Waiting"));
  {
    TestWorld world;
    EXPECT_EQ(world.Engine().LoadFirstScene("Waiting").Name(), "Waiting");
  }
  EXPECT_FALSE(Engine::SceneRegistered("Waiting"));
  TestWorld next;
  EXPECT_FALSE(Engine::SceneRegistered("Waiting")) << "the registry went with its engine";
}

TEST(EngineTest, WithNoEngineRunningAWaitFailsAtOnceAndTimeStandsAtItsStart) {
  ASSERT_FALSE(Engine::Exists());
  // The task runs as soon as it is called, so it has already failed when it is returned. The
  // exception stays in the task until Result throws it.
  auto task = WaitOneFrame();
  ASSERT_TRUE(task.IsFaulted()) << "it would otherwise wait for ever";
  EXPECT_THROW(task.Result(), std::logic_error);
  // With no engine to hold it, the new scale is dropped and the reading remains 1.
  Time::SetTimeScale(0);
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_EQ(Time::FrameCount(), 0);
}

}  // namespace
