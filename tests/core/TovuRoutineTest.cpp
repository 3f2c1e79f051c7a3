/*
 * Checks delayed actions, started routines and the one-at-a-time routine queue in a world stepped
 * by hand. A step is 0.02 s, so a delay in seconds turns into a known frame number. Actions and
 * routines append their name and frame to a shared log, and a ticking component adds its own
 * update lines, which makes the order inside a frame visible as well.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/TovuRoutine.hpp"
#include "core/TovuRoutineQueue.hpp"
#include "core/TovuRoutines.hpp"
#include "engine/Engine.hpp"
#include "engine/Time.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using testing_support::TestWorld;
using tovu::TovuRoutine;

namespace {

// Update every frame, so the order against routine steps shows.
struct Ticker : Component {
  std::vector<std::string>* log = nullptr;
  std::function<void()> onFirstUpdate;
  void Update() override {
    log->push_back("update " + std::to_string(Time::FrameCount()));
    // The callback is emptied before it is called, so it runs in the first Update and not again.
    if (auto f = std::exchange(onFirstUpdate, nullptr)) f();
  }
  void LateUpdate() override { log->push_back("late " + std::to_string(Time::FrameCount())); }
};

class TovuRoutineTest : public ::testing::Test {
 protected:
  void SetUp() override { world.OpenEmptyScene(); }
  // The frame number is read when the returned action runs, not when it is made.
  std::function<void()> Mark(const std::string& what) {
    return [this, what] { log.push_back(what + " " + std::to_string(Time::FrameCount())); };
  }
  TestWorld world{0.02};  // 50 Hz: one physics step per frame
  std::vector<std::string> log;
};

TEST_F(TovuRoutineTest, DelayedActionsRunOnceAtTheirMoment) {
  auto* ticker = CreateObject("ticker").AddComponent<Ticker>();
  ticker->log = &log;
  // Requested from inside the first Update, so the wait ends in that same frame, after LateUpdate.
  ticker->onFirstUpdate = [this] { TovuRoutine::WaitForEndOfFrame(Mark("end-of-frame")); };
  TovuRoutine::WaitForFixedUpdate(Mark("fixed"));
  TovuRoutine::WaitForSeconds(0.08f, Mark("seconds"));
  TovuRoutine::WaitForSecondsRandom(0.06f, 0.06f, Mark("random-equal"));
  world.Step(7);
  auto has = [&](const std::string& s) { return std::count(log.begin(), log.end(), s); };
  // Frame 1: the physics step comes before Update; end of frame after LateUpdate.
  EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 4),
            (std::vector<std::string>{"fixed 1", "update 1", "late 1", "end-of-frame 1"}));
  // Both delays are requested before frame 1: 0.08 / 0.02 gives frame 4, and 0.06 / 0.02 gives
  // frame 3. Equal bounds leave the random delay a single possible value.
  EXPECT_EQ(has("seconds 4"), 1);
  EXPECT_EQ(has("random-equal 3"), 1);
  // With the ticker's lines left out, four entries must remain after seven frames, one for each
  // delayed action.
  std::size_t actions = 0;
  for (auto& s : log)
    if (!s.starts_with("update") && !s.starts_with("late")) ++actions;
  EXPECT_EQ(actions, 4u) << "each runs once";
}

TEST_F(TovuRoutineTest, RandomDelayStaysWithinItsBounds) {
  std::vector<std::int64_t> frames;
  for (int i = 0; i < 20; ++i)
    TovuRoutine::WaitForSecondsRandom(0.04f, 0.08f, [&] { frames.push_back(Time::FrameCount()); });
  // The bounds are 0.04 / 0.02 = 2 and 0.08 / 0.02 = 4 frames, so after six steps the twenty
  // delays have run out.
  world.Step(6);
  ASSERT_EQ(frames.size(), 20u);
  for (auto f : frames) {
    EXPECT_GE(f, 2);
    EXPECT_LE(f, 4);
  }
}

Routine Flag(bool& done) {
  co_await wait::Frames(3);
  done = true;
}

TEST_F(TovuRoutineTest, StartMakesTheHostAndStopEndsTheRoutine) {
  EXPECT_FALSE(tovu::TovuRoutines::HasInstance());
  bool stopped = false, kept = false;
  auto h = TovuRoutine::Start(Flag(stopped));
  TovuRoutine::Start(Flag(kept));
  ASSERT_TRUE(tovu::TovuRoutines::HasInstance());
  EXPECT_EQ(tovu::TovuRoutines::Instance()->Owner().Name(), "[Tovu] tovu::TovuRoutines");
  EXPECT_TRUE(h.IsRunning());
  // Stopped before the first step, while both routines still have three frames to wait. The second
  // flag shows that Stop ends the given routine and leaves the host's other one running.
  TovuRoutine::Stop(h);
  world.Step(5);
  EXPECT_FALSE(stopped);
  EXPECT_TRUE(kept);
}

// The name is taken by value so that the suspended routine owns it; the temporary made from the
// caller's literal is gone by the time the routine resumes. A failing job throws after its wait
// and therefore writes no end line.
Routine Job(std::vector<std::string>& log, std::string name, int frames, bool fail = false) {
  log.push_back(name + " start " + std::to_string(Time::FrameCount()));
  co_await wait::Frames(frames);
  if (fail) throw std::runtime_error("boom");
  log.push_back(name + " end " + std::to_string(Time::FrameCount()));
}

TEST_F(TovuRoutineTest, QueuedRoutinesRunOneAfterAnotherInOrder) {
  TovuRoutine::AddRoutineToQueue(Job(log, "A", 3));
  TovuRoutine::AddRoutineToQueue(Job(log, "B", 2));
  world.Step(2);
  TovuRoutine::AddRoutineToQueue(Job(log, "C", 1, true));
  TovuRoutine::AddRoutineToQueue(Job(log, "D", 1));
  world.Step(12);
  // A starts in frame 1 and ends in 1 + 3 = 4, and B starts in that same frame and ends in 6. C
  // starts in 6 and throws in 7, where D takes over and ends in 8. C and D were added after frame
  // 2, while A was still running.
  EXPECT_EQ(log, (std::vector<std::string>{"A start 1", "A end 4", "B start 4", "B end 6",
                                           "C start 6", "D start 7", "D end 8"}));
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Error, "Queued routine failed: boom"))
      << "a failing routine is reported and the queue goes on";
  EXPECT_EQ(tovu::TovuRoutineQueue::Instance()->Pending(), 0u);
}

TEST_F(TovuRoutineTest, TheQueueStopsOnceTheApplicationQuits) {
  auto* queue = tovu::TovuRoutineQueue::Instance();
  world.Step();
  world.Engine().NotifyQuit();
  world.Step();
  // After the quit the queue still accepts the routine but does not start it: there is no start
  // line, and it stays pending.
  queue->AddRoutine(Job(log, "late", 1));
  world.Step(3);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(queue->Pending(), 1u);
}

}  // namespace
