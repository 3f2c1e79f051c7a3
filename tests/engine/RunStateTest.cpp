#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/RunState.hpp"
#include "engine/WallClock.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using testing_support::TestWorld;

namespace {

std::vector<std::string> gEnded;

template <int N>
struct EndsInOrder {
  EndsInOrder() = default;
  EndsInOrder(const EndsInOrder&) = delete;
  EndsInOrder& operator=(const EndsInOrder&) = delete;
  ~EndsInOrder() { gEnded.push_back("slot " + std::to_string(N)); }
};

// Asks for another slot of its own table on its way out, as a service that logs or posts would.
struct AsksOnItsWayOut {
  RunState* table = nullptr;
  AsksOnItsWayOut() = default;
  AsksOnItsWayOut(const AsksOnItsWayOut&) = delete;
  AsksOnItsWayOut& operator=(const AsksOnItsWayOut&) = delete;
  ~AsksOnItsWayOut() {
    if (table) table->Get<EndsInOrder<9>>();
  }
};

struct RunCounter {
  int value = 0;
};

struct RunStateFlag;
constexpr RunValue<int, RunStateFlag, 7> kSeven{};

}  // namespace

TEST(RunStateTest, SlotsAreMadeOnceAndEndNewestFirstWithWhatTheyAskForOnTheWay) {
  gEnded.clear();
  {
    RunState table;
    table.Get<EndsInOrder<1>>();
    table.Get<AsksOnItsWayOut>().table = &table;
    table.Get<EndsInOrder<2>>();
    table.Get<EndsInOrder<1>>();  // asked for again: still the one made first
    EXPECT_EQ(table.Size(), 3u);
    EXPECT_EQ(table.Find<EndsInOrder<3>>(), nullptr) << "Find makes nothing";
    table.Clear();
    EXPECT_EQ(table.Size(), 0u);
    EXPECT_EQ(gEnded, (std::vector<std::string>{"slot 2", "slot 9", "slot 1"}));
    table.Get<EndsInOrder<3>>();
  }
  EXPECT_EQ(gEnded.back(), "slot 3") << "the table's own end takes what is left";
}

TEST(RunStateTest, TwoLiveEnginesKeepTheirOwnSlotsAndTheOlderKeepsItsAfterTheNewerEnds) {
  TestWorld first;
  RunSlot<RunCounter>().value = 1;
  EXPECT_EQ(kSeven.Value(), 7);
  kSeven = 8;
  {
    TestWorld second;
    EXPECT_EQ(RunSlot<RunCounter>().value, 0) << "a new engine starts from nothing";
    EXPECT_EQ(kSeven.Value(), 7) << "and from the initial value";
    RunSlot<RunCounter>().value = 2;
    {
      Engine::Scope use(first.Engine());
      EXPECT_EQ(RunSlot<RunCounter>().value, 1);
    }
    EXPECT_EQ(RunSlot<RunCounter>().value, 2);
  }
  EXPECT_EQ(RunSlot<RunCounter>().value, 1);
  EXPECT_EQ(kSeven.Value(), 8);
}

TEST(RunStateTest, StateAskedForWithNoEngineWaitsForTheNextEngineAndEndsWithIt) {
  ASSERT_FALSE(Engine::Exists());
  RunState::Waiting().Clear();
  RunSlot<RunCounter>().value = 5;
  WallClock::SetOffset(std::chrono::hours(3));
  EXPECT_EQ(RunSlot<RunCounter>().value, 5) << "outside any engine it works as a plain static";
  EXPECT_EQ(&RunState::Current(), &RunState::Waiting());
  {
    TestWorld world;
    EXPECT_EQ(RunState::Waiting().Size(), 0u) << "the engine took the waiting slots over";
    EXPECT_EQ(RunSlot<RunCounter>().value, 5);
    EXPECT_EQ(WallClock::Offset(), std::chrono::hours(3));
  }
  EXPECT_EQ(RunSlot<RunCounter>().value, 0) << "they ended with that engine";
  EXPECT_EQ(WallClock::Offset(), std::chrono::seconds(0));
  RunState::Waiting().Clear();
}

TEST(RunStateTest, ASlotAskedForFromSeveralThreadsAtOnceIsMadeOnce) {
  TestWorld world;
  struct Shared {
    std::atomic<int> hits{0};
  };
  constexpr int kThreads = 6;
  std::vector<Shared*> seen(kThreads, nullptr);
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  RunState& table = world.Engine().State();
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&, i] {
      while (!go.load()) std::this_thread::yield();
      Shared& s = table.Get<Shared>();
      s.hits.fetch_add(1);
      seen[static_cast<std::size_t>(i)] = &s;
    });
  go = true;
  for (auto& t : threads) t.join();
  for (Shared* s : seen) EXPECT_EQ(s, &RunSlot<Shared>());
  EXPECT_EQ(RunSlot<Shared>().hits.load(), kThreads);
}
