#include <gtest/gtest.h>

#include <memory>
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

// Holds its subscription as a member, as components do.
struct Owner {
  Owner(Event<int>& e, std::vector<int>& log, int id)
      : listener{&log, id}, subscription(e.Subscribe(Handler::Bind<&Listener::On>(&listener))) {}
  using Handler = Delegate<void(int)>;
  Listener listener;
  Subscription subscription;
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

TEST(EventTest, ADestroyedOwnerIsNeverCalled) {
  std::vector<int> log;
  Event<int> e;
  auto first = std::make_unique<Owner>(e, log, 1);
  auto second = std::make_unique<Owner>(e, log, 2);
  e.Invoke(1);
  first.reset();
  e.Invoke(2);
  second.reset();
  e.Invoke(3);
  EXPECT_EQ(log, (std::vector<int>{101, 201, 202}));
  EXPECT_TRUE(e.Empty());
}

TEST(EventTest, SubscriptionMovesResetsAndOutlivesItsEvent) {
  std::vector<int> log;
  Listener a{&log, 1}, b{&log, 2};
  using Handler = Delegate<void(int)>;
  auto e = std::make_unique<Event<int>>();

  // Moved: the new holder keeps it, the old one removes nothing when it ends.
  Subscription kept;
  EXPECT_FALSE(kept.Active());
  {
    Subscription made = e->Subscribe(Handler::Bind<&Listener::On>(&a));
    kept = std::move(made);
  }
  EXPECT_TRUE(kept.Active());
  e->Invoke(1);
  EXPECT_EQ(log, (std::vector<int>{101}));

  // Assigning over a subscription removes the one it held; Reset removes at once, once.
  kept = e->Subscribe(Handler::Bind<&Listener::On>(&b));
  e->Invoke(2);
  EXPECT_EQ(log, (std::vector<int>{101, 202}));
  kept.Reset();
  kept.Reset();
  EXPECT_TRUE(e->Empty());

  // The event's own removal: the last subscription equal to the handler, however it was added.
  *e += Handler::Bind<&Listener::On>(&a);
  *e += Handler::Bind<&Listener::On>(&b);
  Subscription again = e->Subscribe(Handler::Bind<&Listener::On>(&a));
  again.Reset();
  log.clear();
  e->Invoke(3);
  EXPECT_EQ(log, (std::vector<int>{103, 203}));

  // An event that ends first leaves the subscription with nothing to remove.
  Subscription orphan = e->Subscribe(Handler::Bind<&Listener::On>(&b));
  e.reset();
  EXPECT_FALSE(orphan.Active());
  orphan.Reset();
}

}  // namespace
