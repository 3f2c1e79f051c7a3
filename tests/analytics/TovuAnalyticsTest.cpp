/*
 * Drives the analytics hub through its static calls and reads the recorders straight afterwards,
 * without stepping a frame, because handlers run inside the call. Errors take one of two paths:
 * for custom events a throwing handler ends up in the unobserved-error hook, which the fixture
 * turns into text, while a pause handler's error comes straight back to the caller. Recorders
 * subscribe when constructed, so their order of declaration is the order in which they hear an
 * event, and being in the list given to Initialize decides only who gets started. Frames are
 * stepped just to show that nothing arrives twice or late.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "analytics/RecordingAnalyticsProvider.hpp"
#include "analytics/TovuAnalytics.hpp"
#include "core/TovuRootForSingletons.hpp"
#include "engine/Engine.hpp"
#include "engine/Task.hpp"
#include "support/TestWorld.hpp"

using testing_support::RecordingAnalyticsProvider;
using testing_support::TestWorld;
using tovu::TovuAnalytics;

namespace {

class TovuAnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.OpenEmptyScene();
    engine::Tasks::SetUnobservedErrorHandler([this](std::exception_ptr e) {
      unobserved.push_back(engine::Tasks::Describe(std::move(e)));
    });
  }
  // The hook captures this fixture and pushes into its vector, so it is taken off while the
  // fixture still exists; a task error reported later would otherwise write to a destroyed object.
  void TearDown() override { engine::Tasks::SetUnobservedErrorHandler(nullptr); }

  // Declared before unobserved and so destroyed after it. TearDown has removed the hook by then,
  // so nothing raised while the world closes can touch the dead vector.
  TestWorld world;
  std::vector<std::string> unobserved;
};

TEST_F(TovuAnalyticsTest, EventsReachEveryProviderInSubscriptionOrderInsideTheCall) {
  std::vector<std::string> order;
  RecordingAnalyticsProvider first, second;
  // The recorders do not listen to the event that carries a value, so a lambda does. The cast to
  // int gives "7" where std::to_string on the float would give "7.000000".
  TovuAnalytics::OnTrackCustomValueEvent += [&](const std::string& name, float value) {
    order.push_back("third " + name + " " + std::to_string(static_cast<int>(value)));
  };

  TovuAnalytics::OnGameStarted("level003");
  TovuAnalytics::TrackCustomEvent("tapped");
  TovuAnalytics::TrackCustomEvent("tapped", 7.0f);
  TovuAnalytics::OnProgress({tovu::ProgressEvent::Status::Fail, "world", "zone", "", 12});

  // No frame has passed: handlers ran inside the calls.
  for (auto* p : {&first, &second}) {
    EXPECT_EQ(p->started, std::vector<std::string>{"level003"});
    EXPECT_FALSE(p->startedProperties.at(0).has_value());
    // One entry although two calls used the name "tapped": the call with 7.0f raises the value
    // event instead of this one.
    EXPECT_EQ(p->custom, std::vector<std::string>{"tapped"});
    ASSERT_EQ(p->progress.size(), 1u);
    EXPECT_EQ(p->progress[0],
              (tovu::ProgressEvent{tovu::ProgressEvent::Status::Fail, "world", "zone", "", 12}));
  }
  EXPECT_EQ(order, std::vector<std::string>{"third tapped 7"});
  world.Step(2);
  EXPECT_EQ(first.started.size(), 1u) << "delivered once, not again when the task ends";
  EXPECT_TRUE(unobserved.empty());
}

TEST_F(TovuAnalyticsTest, GameFinishedOverloadsFillInCompletionAndTheMissingLevel) {
  RecordingAnalyticsProvider p;
  tovu::EventProperties props{{"coins", std::int64_t{3}}, {"mode", std::string("hard")}};

  // From the shortest form to the fullest. A lone 12.5f gets completion true and level "game";
  // "level007" with 4.0f gets only the completion; std::nullopt as the level becomes "game", while
  // "" stays as it is.
  TovuAnalytics::OnGameFinished(12.5f);
  TovuAnalytics::OnGameFinished("level007", 4.0f);
  TovuAnalytics::OnGameFinished("level008", false, 0.0f);
  TovuAnalytics::OnGameFinished(false, 9.0f, std::nullopt, props);
  TovuAnalytics::OnGameFinished(true, 1.0f, "", std::nullopt);

  // An ASSERT, since the loop below indexes five entries and must not run on a shorter list.
  ASSERT_EQ(p.finished.size(), 5u);
  struct Want {
    bool complete;
    float score;
    std::string level;
    bool hasProperties;
  };
  const Want want[] = {{true, 12.5f, "game", false},
                       {true, 4.0f, "level007", false},
                       {false, 0.0f, "level008", false},
                       {false, 9.0f, "game", true},
                       {true, 1.0f, "", false}};  // an empty level is not an absent one
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(p.finished[i].levelComplete, want[i].complete);
    EXPECT_FLOAT_EQ(p.finished[i].score, want[i].score);
    EXPECT_EQ(p.finished[i].levelNumber, want[i].level);
    EXPECT_EQ(p.finished[i].properties.has_value(), want[i].hasProperties);
  }
  EXPECT_EQ(*p.finished[3].properties, props);

  TovuAnalytics::OnGameStarted(std::nullopt);
  TovuAnalytics::OnGameStarted("");
  EXPECT_EQ(p.started, (std::vector<std::string>{"game", ""}));
}

TEST_F(TovuAnalyticsTest, AFailingHandlerStopsTheRestOfThatRaiseOnlyAndNeverReachesTheCaller) {
  // The order matters: failing subscribes first, so its throw comes before after has its turn.
  // Declared the other way round, after would already hold "first".
  RecordingAnalyticsProvider failing, after;
  failing.failCustom = true;

  EXPECT_NO_THROW(TovuAnalytics::TrackCustomEvent("first"));
  EXPECT_EQ(failing.custom, std::vector<std::string>{"first"});
  EXPECT_TRUE(after.custom.empty()) << "handlers after the failing one are skipped";
  // The error is reported before the call returns, as no frame has been stepped yet.
  ASSERT_EQ(unobserved.size(), 1u);
  EXPECT_NE(unobserved[0].find("custom handler failed"), std::string::npos);

  failing.failCustom = false;
  TovuAnalytics::TrackCustomEvent("second");
  EXPECT_EQ(after.custom, std::vector<std::string>{"second"}) << "the next raise reaches everyone";
  world.Step(2);
  // Still one after two more frames: the first error is not reported again and the second raise
  // added none.
  EXPECT_EQ(unobserved.size(), 1u);
}

TEST_F(TovuAnalyticsTest, SameHandlerTwiceIsCalledTwiceAndOneRemovalLeavesOne) {
  RecordingAnalyticsProvider p;  // subscribed once at construction
  TovuAnalytics::OnTrackCustomEvent += p.CustomHandler();
  TovuAnalytics::TrackCustomEvent("x");
  EXPECT_EQ(p.custom.size(), 2u);

  // A freshly made handler for the same method and object removes one subscription.
  TovuAnalytics::OnTrackCustomEvent -= p.CustomHandler();
  TovuAnalytics::TrackCustomEvent("y");
  // Two calls for "x" and one for "y" make three. The subscription left over is the one the
  // destructor will remove.
  EXPECT_EQ(p.custom.size(), 3u);
  EXPECT_EQ(TovuAnalytics::OnTrackCustomEvent.Count(), 1u);
}

TEST_F(TovuAnalyticsTest, InitializeKeepsTheListStartsProvidersInOrderAndParksTheHub) {
  auto list = std::make_shared<TovuAnalytics::ProviderList>();
  auto a = std::make_shared<RecordingAnalyticsProvider>();
  auto b = std::make_shared<RecordingAnalyticsProvider>();
  list->push_back(a);
  list->push_back(b);

  TovuAnalytics::Initialize(true, list);

  EXPECT_EQ(TovuAnalytics::AnalyticsProviders(), list) << "the list itself, not a copy";
  EXPECT_EQ(a->initializeCalls, std::vector<bool>{true});
  EXPECT_EQ(b->initializeCalls, std::vector<bool>{true});
  ASSERT_TRUE(TovuAnalytics::HasInstance());
  EXPECT_EQ(TovuAnalytics::Instance()->GetTransform().Parent(),
            tovu::TovuRootForSingletons::Instance());

  // Providers made before Initialize already hear events; again with a new list replaces it.
  auto c = std::make_shared<RecordingAnalyticsProvider>();
  // The local pointers a and b keep the earlier providers alive, so giving up the first list
  // neither destroys nor unsubscribes them. They are not started again either, which is why a
  // still has one initialize call below.
  TovuAnalytics::Initialize(
      false, std::make_shared<TovuAnalytics::ProviderList>(TovuAnalytics::ProviderList{c}));
  EXPECT_EQ(c->initializeCalls, std::vector<bool>{false});
  EXPECT_EQ(a->initializeCalls.size(), 1u);
  TovuAnalytics::OnGameStarted("level001");
  EXPECT_EQ(a->started.size(), 1u) << "earlier providers stay subscribed";
}

TEST_F(TovuAnalyticsTest, AProviderFailingToStartStopsInitialize) {
  auto list = std::make_shared<TovuAnalytics::ProviderList>();
  auto bad = std::make_shared<RecordingAnalyticsProvider>();
  auto later = std::make_shared<RecordingAnalyticsProvider>();
  bad->failInitialize = true;
  // The failing provider goes first, so its exception leaves Initialize before later is reached.
  // That no instance exists afterwards shows that providers are started before the hub object is
  // made.
  list->push_back(bad);
  list->push_back(later);

  EXPECT_THROW(TovuAnalytics::Initialize(true, list), std::runtime_error);
  EXPECT_TRUE(later->initializeCalls.empty());
  EXPECT_FALSE(TovuAnalytics::HasInstance()) << "the hub is not made or moved";
}

TEST_F(TovuAnalyticsTest, PauseAndResumeNotificationsRaiseOneEventEach) {
  RecordingAnalyticsProvider p;
  // The list is empty on purpose: p hears the events through its own subscription, not by being
  // handed to Initialize.
  TovuAnalytics::Initialize(true, std::make_shared<TovuAnalytics::ProviderList>());

  world.Engine().NotifyPause(true);
  // Both counters are checked after each notification, so a pause that also raised a resume, or
  // the reverse, would show.
  EXPECT_EQ(p.pauses, 1);
  EXPECT_EQ(p.resumes, 0);
  world.Engine().NotifyPause(false);
  EXPECT_EQ(p.pauses, 1);
  EXPECT_EQ(p.resumes, 1);

  // Pause is raised without a task: its handler's error reaches the caller.
  TovuAnalytics::OnAppPauseEvent += [] { throw std::runtime_error("pause failed"); };
  EXPECT_THROW(TovuAnalytics::OnAppPause(), std::runtime_error);
}

// Stands outside the fixture, with no provider and no hook for unobserved errors. The log is read
// instead, after two frames, so that an error logged late counts as well.
TEST(TovuAnalyticsNoProviderTest, EventsWithoutHandlersAreDroppedQuietly) {
  TestWorld world;
  world.OpenEmptyScene();
  EXPECT_NO_THROW(TovuAnalytics::OnGameStarted("level001"));
  EXPECT_NO_THROW(TovuAnalytics::OnGameFinished("level001", true, 3.0f));
  world.Step(2);
  EXPECT_EQ(world.LogCapture().Count(engine::LogLevel::Error), 0);
}

}  // namespace
