/*
 * Exercises the engine's coroutines: routines that a component starts and that end with it, and
 * tasks that carry a result or an error to whoever awaits them. Both run at once up to their first
 * wait, inside the call that starts them; waits on frames or time then move on only when the test
 * steps the world. Tests therefore check state before and after a counted number of steps. Errors
 * end up in the log, in the task's Result or in the handler for unobserved errors.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/Routine.hpp"
#include "engine/Task.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using testing_support::TestWorld;

namespace {

struct Host : Component {};

// A coroutine keeps a reference parameter as a reference, so the vector must outlive the routine.
// The same holds for the flags and logs passed to the other coroutines here.
Routine Steps(std::vector<std::int64_t>& frames) {
  frames.push_back(Time::FrameCount());
  co_await wait::NextFrame();
  frames.push_back(Time::FrameCount());
  co_await wait::Frames(3);
  frames.push_back(Time::FrameCount());
}

Routine WaitGame(double s, bool& done) {
  co_await wait::Seconds(s);
  done = true;
}
Routine WaitReal(double s, bool& done) {
  co_await wait::SecondsRealtime(s);
  done = true;
}

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.OpenEmptyScene();
    host = CreateObject("host").AddComponent<Host>();
  }
  TestWorld world{0.02};
  Host* host = nullptr;
};

// Steps records frame 0 inside StartRoutine, frame 1 after NextFrame, and 1 + 3 = 4 after
// Frames(3). Nothing follows the last record, so the routine has ended by then.
TEST_F(RoutineTest, FirstStepRunsInsideStartThenFrameWaits) {
  std::vector<std::int64_t> frames;
  auto h = host->StartRoutine(Steps(frames));
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], 0);
  world.Step(1);
  EXPECT_EQ(frames, (std::vector<std::int64_t>{0, 1}));
  world.Step(3);
  EXPECT_EQ(frames, (std::vector<std::int64_t>{0, 1, 4}));
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, TimeScaleZeroFreezesGameTimeButNotRealTime) {
  bool game = false, real = false;
  host->StartRoutine(WaitGame(0.5, game));
  host->StartRoutine(WaitReal(0.5, real));
  Time::SetTimeScale(0);
  world.StepSeconds(1.0);
  EXPECT_FALSE(game);
  EXPECT_TRUE(real);
  Time::SetTimeScale(1);
  // No game time passed while the scale was 0, so the full 0.5 seconds are still to be waited
  // here.
  world.StepSeconds(0.6);
  EXPECT_TRUE(game);
}

// Runs the same wait three times and ends it by deactivating the object, destroying it or stopping
// the routine. Stepping 0.3 seconds goes well past the 0.1 second wait, so a routine that survived
// would have set done.
TEST_F(RoutineTest, StopsWithHostDeactivationDestroyOrStop) {
  for (int how = 0; how < 3; ++how) {
    bool done = false;
    auto& o = CreateObject("h");
    auto* c = o.AddComponent<Host>();
    auto h = c->StartRoutine(WaitGame(0.1, done));
    if (how == 0) o.SetActive(false);
    if (how == 1) Destroy(o);
    if (how == 2) c->StopRoutine(h);
    world.StepSeconds(0.3);
    EXPECT_FALSE(done) << "case " << how;
    // The handle has to give an answer even in case 1, where the object that ran the routine was
    // destroyed.
    EXPECT_FALSE(h.IsRunning());
  }
}

Routine Inner(std::vector<int>& log) {
  log.push_back(1);
  co_await wait::NextFrame();
  log.push_back(2);
}
Routine Outer(std::vector<int>& log) {
  log.push_back(0);
  co_await Inner(log);
  log.push_back(3);
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndFirstAndStopsWithItsCaller) {
  std::vector<int> log;
  host->StartRoutine(Outer(log));
  // Awaiting Inner starts it straight away: 0 and 1 are both logged before StartRoutine returns.
  EXPECT_EQ(log, (std::vector<int>{0, 1}));
  world.Step();
  // The return from Inner costs no frame of its own, so 3 follows 2 within a single step.
  EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3}));

  log.clear();
  auto h = host->StartRoutine(Outer(log));
  // Only the outer handle is stopped, while it is Inner that is waiting. Neither 2 nor 3 appears,
  // so the stop reaches the nested routine too.
  h.Stop();
  world.Step(2);
  EXPECT_EQ(log, (std::vector<int>{0, 1}));
}

// Waits a frame before throwing, so the error arises while the world steps and not inside
// StartRoutine, where the test could have caught it.
Routine Throws() {
  co_await wait::NextFrame();
  throw std::runtime_error("boom in routine");
}

TEST_F(RoutineTest, FailingRoutineIsLoggedAndEnds) {
  auto h = host->StartRoutine(Throws());
  world.Step(2);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Error, "boom in routine"));
}

TEST_F(RoutineTest, StartOnInactiveObjectIsAnError) {
  host->Owner().SetActive(false);
  bool done = false;
  // The refusal comes back as a handle that tests false, with the reason in the log.
  EXPECT_FALSE(host->StartRoutine(WaitGame(0, done)));
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Error, "inactive"));
}

// ---- tasks ------------------------------------------------------------------------------

Task<int> AddLater(int a, int b) {
  co_await wait::Frames(2);
  co_return a + b;
}
Task<> Awaits(int& out) { out = co_await AddLater(2, 3); }

// AddLater waits two frames and Awaits adds none, so two steps complete both tasks and deliver 2 +
// 3 = 5.
TEST_F(RoutineTest, TaskStartsInsideCallAndCanBeAwaited) {
  int out = 0;
  auto t = Awaits(out);
  EXPECT_FALSE(t.IsCompleted());
  world.Step(2);
  EXPECT_TRUE(t.IsCompleted());
  EXPECT_EQ(out, 5);
}

TEST_F(RoutineTest, ResultOfAnEmptyOrUnfinishedTaskIsAClearError) {
  // Generic, so that one check serves both Task<int> and Task<>. It compares the full message
  // because an empty and an unfinished task throw the same kind of exception and differ only in
  // the text.
  auto expectError = [](auto& task, const std::string& message) {
    try {
      task.Result();
      ADD_FAILURE() << "no error for: " << message;
    } catch (const std::logic_error& e) {
      EXPECT_EQ(e.what(), message);
    }
  };
  Task<int> sum = AddLater(2, 3);
  Task<> frames = Delay::Frames(1);
  Task<int> empty;
  expectError(sum, "Task::Result: the task has not finished");
  expectError(frames, "Task::Result: the task has not finished");
  expectError(empty, "Task::Result: the task is empty");
  world.Step(2);
  EXPECT_EQ(sum.Result(), 5);
  EXPECT_NO_THROW(frames.Result());
}

// Notes the cancellation and rethrows it; without the rethrow the task would end normally and
// would not be faulted. The token is taken by value and so lives in the coroutine's own frame.
Task<> WaitCancellable(CancellationToken token, bool& canceled) {
  try {
    co_await wait::Seconds(10, token);
  } catch (const OperationCanceledException&) {
    canceled = true;
    throw;
  }
}

TEST_F(RoutineTest, CancellationEndsWaitWithCanceledError) {
  CancellationTokenSource cts;
  bool canceled = false;
  auto t = WaitCancellable(cts.Token(), canceled);
  world.Step();
  cts.Cancel();
  world.Step();
  EXPECT_TRUE(canceled);
  EXPECT_TRUE(t.IsFaulted());
  EXPECT_THROW(t.Result(), OperationCanceledException);

  bool already = false;
  auto t2 = WaitCancellable(cts.Token(), already);
  // No step is made after the call, so the exception was thrown inside it, before any frame
  // passed.
  EXPECT_TRUE(already) << "an already cancelled token never waits";
}

Task<> FailsLater() {
  co_await wait::NextFrame();
  throw std::runtime_error("nobody awaited me");
}

TEST_F(RoutineTest, UnobservedErrorsReachTheHandlerButCancellationDoesNot) {
  std::vector<std::string> seen;
  Tasks::SetUnobservedErrorHandler(
      [&](std::exception_ptr e) { seen.push_back(Tasks::Describe(std::move(e))); });
  FailsLater().Forget();
  { auto dropped = FailsLater(); }  // dropped without awaiting: same as forgotten
  CancellationTokenSource cts;
  bool canceled = false;
  WaitCancellable(cts.Token(), canceled).Forget();
  cts.Cancel();
  world.Step(2);
  // Two entries for the two failed tasks, one forgotten and one dropped. The cancelled wait did
  // throw, as the flag shows, yet adds no entry.
  EXPECT_EQ(seen, (std::vector<std::string>{"nobody awaited me", "nobody awaited me"}));
  EXPECT_TRUE(canceled);
  // The handler is set through a static function and refers to the local seen, so it has to be
  // removed before this test returns.
  Tasks::SetUnobservedErrorHandler(nullptr);
}

TEST_F(RoutineTest, CompletionSourceResultAndError) {
  CompletionSource<int> src;
  auto t = src.GetTask();
  EXPECT_FALSE(t.IsCompleted());
  EXPECT_TRUE(src.TrySetResult(7));
  // The first result wins: a later attempt returns false and leaves the 7 in place.
  EXPECT_FALSE(src.TrySetResult(8));
  EXPECT_EQ(t.Result(), 7);

  CompletionSource<> failing;
  auto f = failing.GetTask();
  failing.TrySetException(std::make_exception_ptr(std::runtime_error("bad")));
  EXPECT_THROW(f.Result(), std::runtime_error);
}

// The condition is true from the start, yet it is not evaluated inside the call. The first step
// evaluates it once and completes the task.
TEST_F(RoutineTest, UntilIsCheckedOncePerFrameFromTheNextFrame) {
  int checks = 0;
  bool flag = true;
  auto t = Delay::Until([&] {
    ++checks;
    return flag;
  });
  EXPECT_EQ(checks, 0);
  EXPECT_FALSE(t.IsCompleted());
  world.Step();
  EXPECT_EQ(checks, 1);
  EXPECT_TRUE(t.IsCompleted());
}

Routine WaitsForTask(Task<int>& task, int& out) { out = co_await task; }

TEST_F(RoutineTest, StoppedRoutineAwaitingATaskIsNeverResumed) {
  CompletionSource<int> src;
  auto task = src.GetTask();
  int out = 0;
  auto& o = CreateObject("h2");
  auto* c = o.AddComponent<Host>();
  c->StartRoutine(WaitsForTask(task, out));
  // Destroying the host ends the routine, while the source and the task live on in the test and
  // can still be completed.
  Destroy(o);
  world.Step();
  src.TrySetResult(5);  // would resume a destroyed frame if the wait were not cleared
  EXPECT_EQ(out, 0);
}

}  // namespace
