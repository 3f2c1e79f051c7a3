#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/Event.hpp"

using namespace engine;

namespace {

struct Listener {
  std::vector<int>* log;
  int id;
  void On(int v) { log->push_back(id * 100 + v); }
};

std::vector<int>* gFree = nullptr;
void FreeHandler(int v) { gFree->push_back(-v); }

TEST(EventTest, OrderSnapshotAndRemovalIdentity) {
  std::vector<int> log;
  gFree = &log;
  Listener a{&log, 1}, b{&log, 2};
  Event<int> e;
  e += Delegate<void(int)>::Bind<&Listener::On>(&a);
  e += Delegate<void(int)>::Bind<&Listener::On>(&b);
  e += FreeHandler;
  e += Delegate<void(int)>::Bind<&Listener::On>(&a);  // twice: runs twice
  e.Invoke(1);
  EXPECT_EQ(log, (std::vector<int>{101, 201, -1, 101}));

  // Removing a's delegate removes its last subscription only.
  log.clear();
  EXPECT_TRUE(e.Remove(Delegate<void(int)>::Bind<&Listener::On>(&a)));
  e.Invoke(2);
  EXPECT_EQ(log, (std::vector<int>{102, 202, -2}));
  EXPECT_TRUE(e.Remove(FreeHandler));
  EXPECT_FALSE(e.Remove(FreeHandler));
  // A lambda is equal only to its own copies.
  auto lambda = Delegate<void(int)>([&](int v) { log.push_back(v); });
  e += lambda;
  EXPECT_FALSE(e.Remove(Delegate<void(int)>([&](int v) { log.push_back(v); })));
  EXPECT_TRUE(e.Remove(lambda));
}

TEST(EventTest, HandlerAddedOrRemovedDuringRaiseAffectsOnlyTheNextRaise) {
  Event<> e;
  int calls = 0;
  Delegate<void()> second = [&] { ++calls; };
  e += [&] {
    ++calls;
    e += second;
  };
  e.Invoke();
  EXPECT_EQ(calls, 1);
  e.Invoke();
  EXPECT_EQ(calls, 3);  // first, plus the second added once during the first raise
}

TEST(EventTest, ConcurrentAddsAreNotLost) {
  Event<> e;
  std::vector<std::thread> threads;
  threads.reserve(4);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) e += [] {};
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(e.Count(), 800u);
}

}  // namespace
