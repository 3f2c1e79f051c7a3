/*
 * Checks the queue that carries work from other threads to the main thread. Enqueued actions wait
 * until world.Step() runs a frame and drains them in order; a test can also call DrainActions()
 * itself, and then an error reaches the caller. Results are mostly strings stamped with the frame
 * number, so an expected list fixes both order and frame. The queue is reached through static
 * calls, so the last test checks that nothing in it outlives the world it was filled in.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/LmMainThreadDispatcher.hpp"
#include "core/TovuMainThreadDispatcherPlayMode.hpp"
#include "engine/Time.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using testing_support::TestWorld;
using tovu::TovuMainThreadDispatcherPlayMode;
using Dispatcher = tovu::TovuMainThreadDispatcherPlayMode;

namespace {

class TovuMainThreadDispatcherTest : public ::testing::Test {
 protected:
  // Making the dispatcher here gives the steps in the test body something that drains the queue. A
  // failed ASSERT in SetUp keeps the body from running.
  void SetUp() override {
    world.OpenEmptyScene();
    ASSERT_NE(Dispatcher::Instance(), nullptr);
  }
  TestWorld world;
  std::vector<std::string> log;
};

TEST_F(TovuMainThreadDispatcherTest, ActionsRunInOrderAndTheirOwnEnqueuesInTheSameFrame) {
  Dispatcher::Enqueue([this] { log.push_back("a"); });
  Dispatcher::Enqueue(std::function<void()>{});  // an empty action is skipped
  Dispatcher::Enqueue([this] {
    log.push_back("b");
    Dispatcher::Enqueue([this] { log.push_back("c " + std::to_string(Time::FrameCount())); });
  });
  // The count is 3 with the empty action included, so that one is queued like the others and
  // passed over at the drain.
  EXPECT_EQ(Dispatcher::ActionsCount(), 3);
  EXPECT_TRUE(log.empty()) << "nothing runs inside Enqueue";
  world.Step();
  // "c" is enqueued while "b" runs and still carries frame 1: the drain goes on until the queue is
  // empty instead of working through a snapshot.
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c 1"}));
  EXPECT_EQ(Dispatcher::ActionsCount(), 0);
}

TEST_F(TovuMainThreadDispatcherTest, AFailingActionLeavesTheRestForTheNextFrame) {
  Dispatcher::Enqueue([] { throw std::runtime_error("boom"); });
  Dispatcher::Enqueue([this] { log.push_back("after " + std::to_string(Time::FrameCount())); });
  // The failing action has left the queue before its exception gets out, so of two actions one
  // remains.
  EXPECT_THROW(Dispatcher::DrainActions(), std::runtime_error);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(Dispatcher::ActionsCount(), 1);

  // The queue is now "after", then "again". The direct drain advanced no frame, so the step is
  // frame 1: it runs "after" and then logs the second failure.
  Dispatcher::Enqueue([] { throw std::runtime_error("again"); });
  world.Step();  // the drain's error is reported and the frame goes on
  EXPECT_EQ(log, std::vector<std::string>{"after 1"});
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Error, "Dispatched action failed: again"));
  world.Step();
  EXPECT_EQ(Dispatcher::ActionsCount(), 0);
}

TEST_F(TovuMainThreadDispatcherTest, EnqueueAsyncCompletesInTheDrainFrameWithTheResultOrTheError) {
  bool ran = false;
  auto ok = Dispatcher::EnqueueAsync([&] { ran = true; });
  auto failing = Dispatcher::EnqueueAsync([] { throw std::invalid_argument("bad"); });
  EXPECT_FALSE(ok.IsCompleted());
  world.Step();
  EXPECT_TRUE(ran);
  ASSERT_TRUE(ok.IsSucceeded());
  EXPECT_TRUE(ok.Result());
  // The exception is stored in the task, and Result() rethrows it with its original type.
  ASSERT_TRUE(failing.IsFaulted());
  EXPECT_THROW(failing.Result(), std::invalid_argument);
  EXPECT_EQ(world.LogCapture().Count(LogLevel::Error), 0)
      << "the error goes to the task, not the dispatcher";
}

// The log is held by reference across the suspension, so it must outlive the routine.
Routine Steps(std::vector<std::string>& log) {
  log.push_back("step " + std::to_string(Time::FrameCount()));
  co_await wait::NextFrame();
  log.push_back("step " + std::to_string(Time::FrameCount()));
}

TEST_F(TovuMainThreadDispatcherTest, AQueuedRoutineStartsOnTheDispatcherAtTheDrain) {
  Dispatcher::Enqueue(Steps(log));
  EXPECT_TRUE(log.empty());
  // One step more than the routine needs, to show that no third line appears.
  world.Step(3);
  EXPECT_EQ(log, (std::vector<std::string>{"step 1", "step 2"}));
}

// Many threads at once: every action arrives, runs on the main thread, in each thread's order.
TEST_F(TovuMainThreadDispatcherTest, ThreadsEnqueueingAtOnceLoseNothing) {
  constexpr int kThreads = 8;
  constexpr int kEach = 2000;
  struct Run {
    int thread;
    int seq;
    std::thread::id on;
  };
  std::vector<Run> runs;  // touched only by the actions, on the main thread
  const auto mainThread = std::this_thread::get_id();
  // Eight workers plus the main thread make nine arrivals, so no thread enqueues before the others
  // are ready.
  std::latch go(kThreads + 1);
  std::atomic<int> finished{0};
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      go.arrive_and_wait();
      for (int i = 0; i < kEach; ++i) {
        auto action = [&runs, t, i] { runs.push_back({t, i, std::this_thread::get_id()}); };
        // Odd threads go in through the other class, so both entry points have to end up at the
        // same main-thread drain.
        if (t % 2)
          tovu::LmMainThreadDispatcher::Enqueue(action);
        else
          Dispatcher::Enqueue(action);
      }
      // Raised after the thread's last Enqueue. The loop below reads this counter before the queue
      // length, so eight finished threads and then a length of 0 mean that nothing more can
      // arrive. The frame limit ends the loop if that state is never reached.
      finished.fetch_add(1);
    });
  }
  go.arrive_and_wait();
  // Drain while they enqueue; stop once all are done and the queue is empty.
  int frames = 0;
  while ((finished.load() < kThreads || Dispatcher::ActionsCount() > 0) && frames < 1000000) {
    world.Step();
    ++frames;
  }
  for (auto& th : threads) th.join();
  world.Step();
  ASSERT_EQ(runs.size(), static_cast<std::size_t>(kThreads * kEach));
  // Holds the sequence number due next from each thread. Threads may interleave freely, but the
  // entries of one thread must read 0, 1, 2 and so on.
  std::vector<int> next(kThreads, 0);
  for (auto& r : runs) {
    ASSERT_EQ(r.on, mainThread);
    ASSERT_EQ(r.seq, next[static_cast<std::size_t>(r.thread)]) << "thread " << r.thread;
    ++next[static_cast<std::size_t>(r.thread)];
  }
}

TEST(TovuMainThreadDispatcherResetTest, WorkQueuedForAnEndedRunIsDropped) {
  // Declared outside both worlds because the queued action refers to it and could otherwise write
  // to a dead variable if it did run.
  bool ran = false;
  {
    TestWorld world;
    world.OpenEmptyScene();
    Dispatcher::Instance();
    Dispatcher::Enqueue([&] { ran = true; });
  }
  TestWorld world;
  world.OpenEmptyScene();
  Dispatcher::Instance();
  world.Step();
  EXPECT_FALSE(ran);
  EXPECT_EQ(Dispatcher::ActionsCount(), 0);
}

}  // namespace
