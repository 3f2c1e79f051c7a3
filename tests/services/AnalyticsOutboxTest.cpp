#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/KeyValueStore.hpp"
#include "engine/Log.hpp"
#include "services/analytics/AnalyticsOutbox.hpp"
#include "support/LocalServer.hpp"
#include "support/TestWorld.hpp"
#include "support/ThreadlessPlatform.hpp"

using services::AnalyticsOutbox;
using testing_support::LocalServer;
using namespace std::chrono_literals;

namespace {

// The main thread's queue: what the outbox's worker hands back runs only when the test pumps.
class OutboxMainThread {
 public:
  void Post(std::function<void()> action) {
    std::lock_guard lock(mutex_);
    actions_.push_back(std::move(action));
  }
  void Pump() {
    std::vector<std::function<void()>> now;
    {
      std::lock_guard lock(mutex_);
      now.swap(actions_);
    }
    for (auto& action : now) action();
  }

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> actions_;
};

class AnalyticsOutboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing_support::MakeTempDir("vardo-outbox");
    store = engine::KeyValueStore::Open(dir / "store.db");
  }

  std::unique_ptr<AnalyticsOutbox> MakeOutbox(std::string url, int maxEvents = 1000) {
    AnalyticsOutbox::Options options;
    options.sharing = [this] { return sharing; };
    options.service = "gameanalytics";
    options.collectorUrl = std::move(url);
    options.maxEvents = maxEvents;
    options.batchSize = 2;
    options.retryMin = 20ms;
    options.retryMax = 80ms;
    options.connectTimeout = 200ms;
    options.readTimeout = 200ms;
    return std::make_unique<AnalyticsOutbox>(
        options, [this] { return store.get(); },
        [this](std::function<void()> action) { mainThread.Post(std::move(action)); });
  }

  // Ids the collector has seen, each counted once however often its batch came.
  static std::multiset<std::string> IdsPosted(LocalServer& server) {
    std::multiset<std::string> ids;
    for (const std::string& body : server.Posts()) {
      auto doc = nlohmann::json::parse(body, nullptr, false);
      if (doc.is_discarded()) continue;
      for (const auto& event : doc["events"]) ids.insert(event["id"].get<std::string>());
    }
    return ids;
  }

  // Pumps the main thread until the outbox is empty or the time is up.
  bool DrainOutbox(AnalyticsOutbox& outbox, std::chrono::milliseconds limit = 5000ms) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      mainThread.Pump();
      if (outbox.Pending().empty()) return true;
      std::this_thread::sleep_for(5ms);
    }
    return false;
  }

  std::filesystem::path dir;
  std::unique_ptr<engine::KeyValueStore> store;
  bool sharing = true;  // the player's switch
  OutboxMainThread mainThread;
  engine::Log::Capture capture;
};

TEST_F(AnalyticsOutboxTest, EventsAreKeptInTheStoreAcrossAKillWithIdsThatDoNotRepeat) {
  std::vector<std::string> before;
  {
    auto outbox = MakeOutbox("");
    ASSERT_TRUE(outbox->Record({{"type", "progression"}, {"status", "Start"}}));
    ASSERT_TRUE(outbox->Record({{"type", "design"}, {"event", "x"}}));
    before = outbox->Pending();
  }
  // The process ends without a word: the store file is all that is left.
  store.reset();
  store = engine::KeyValueStore::Open(dir / "store.db");
  auto outbox = MakeOutbox("");
  EXPECT_EQ(outbox->Pending(), before);
  ASSERT_TRUE(outbox->Record({{"type", "design"}, {"event", "y"}}));
  std::set<std::string> ids;
  for (const std::string& line : outbox->Pending())
    ids.insert(nlohmann::json::parse(line)["id"].get<std::string>());
  EXPECT_EQ(ids.size(), 3u);
}

// Not shared: nothing is recorded, what was kept is dropped (from the store too) and a collector
// that turns up gets nothing; shared again, new events go out.
TEST_F(AnalyticsOutboxTest, WhileNotSharedNothingIsKeptOrPostedAndWhatWasKeptIsDropped) {
  {
    auto outbox = MakeOutbox("");
    ASSERT_TRUE(outbox->Record({{"n", 1}}));
    ASSERT_TRUE(outbox->Record({{"n", 2}}));
  }
  // Turned off before this start: the two kept from before go at the first look.
  sharing = false;
  auto outbox = MakeOutbox("");
  EXPECT_FALSE(outbox->Record({{"n", 3}}));
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0) << "a choice, not a failure";
  EXPECT_TRUE(outbox->Pending().empty());
  EXPECT_FALSE(store->HasKey("tovu.analytics.gameanalytics.event.0"));
  LocalServer server;
  outbox->SetCollectorUrl(server.CollectUrl());
  std::this_thread::sleep_for(100ms);
  mainThread.Pump();
  EXPECT_TRUE(server.Posts().empty());

  // Turned off while events wait for a collector that does not answer.
  sharing = true;
  outbox->SetCollectorUrl("");
  ASSERT_TRUE(outbox->Record({{"n", 4}}));
  ASSERT_TRUE(outbox->Record({{"n", 5}}));
  sharing = false;
  outbox->DropUnsent();
  EXPECT_TRUE(outbox->Pending().empty());
  EXPECT_TRUE(capture.Contains("2 unsent events dropped"));
  outbox->SetCollectorUrl(server.CollectUrl());
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(server.Posts().empty());

  sharing = true;
  ASSERT_TRUE(outbox->Record({{"n", 6}}));
  ASSERT_TRUE(DrainOutbox(*outbox));
  ASSERT_EQ(server.Posts().size(), 1u);
  EXPECT_NE(server.Posts()[0].find("\"n\":6"), std::string::npos);
}

TEST_F(AnalyticsOutboxTest, TheBoundDropsTheOldestAndSaysHowMany) {
  auto outbox = MakeOutbox("", 3);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(outbox->Record({{"n", i}}));
  std::vector<int> kept;
  for (const std::string& line : outbox->Pending())
    kept.push_back(nlohmann::json::parse(line)["n"].get<int>());
  EXPECT_EQ(kept, (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(outbox->Dropped(), 2);
  EXPECT_TRUE(capture.Contains("dropped the oldest 1, 2 in this run"));
}

TEST_F(AnalyticsOutboxTest, ABadCollectorAddressIsRefusedAndTheEventsStayLocal) {
  auto outbox = MakeOutbox("ftp://user:secret@example.com/x");
  EXPECT_EQ(outbox->CollectorUrl(), "");
  EXPECT_TRUE(capture.Contains("refused"));
  EXPECT_FALSE(capture.Contains("secret"));
  ASSERT_TRUE(outbox->Record({{"n", 1}}));
  EXPECT_EQ(outbox->Pending().size(), 1u);
}

// Down, 500, garbage, hanging, then up: every event reaches the collector, none is lost, and
// by its id each is counted once.
TEST_F(AnalyticsOutboxTest, EachEventReachesTheCollectorOnceThroughAnOutage) {
  int port = 0;
  {
    LocalServer probe;
    port = probe.Port();
  }
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/collect";
  auto outbox = MakeOutbox(url);
  std::set<std::string> recorded;
  auto record = [&](int n) {
    ASSERT_TRUE(outbox->Record({{"n", n}}));
    recorded.insert(nlohmann::json::parse(outbox->Pending().back())["id"].get<std::string>());
  };
  record(0);
  record(1);
  std::this_thread::sleep_for(100ms);  // nobody listens
  mainThread.Pump();
  EXPECT_EQ(outbox->Pending().size(), 2u);

  std::multiset<std::string> seen;
  {
    LocalServer failing("{}", 500, port);
    ASSERT_EQ(failing.Port(), port);
    record(2);
    std::this_thread::sleep_for(150ms);
    failing.Serve("<html>not json", 200);
    std::this_thread::sleep_for(150ms);
    failing.Serve("{}", 200);
    failing.DelayAnswers(400ms);  // longer than the client waits
    std::this_thread::sleep_for(300ms);
    for (const auto& id : IdsPosted(failing)) seen.insert(id);
  }
  mainThread.Pump();
  EXPECT_FALSE(outbox->Pending().empty()) << "no answer in time: the events are still kept";

  LocalServer collector("{}", 200, port);
  record(3);
  ASSERT_TRUE(DrainOutbox(*outbox));
  for (const auto& id : IdsPosted(collector)) seen.insert(id);
  const std::set<std::string> distinct(seen.begin(), seen.end());
  EXPECT_EQ(distinct, recorded);
  for (const auto& id : IdsPosted(collector)) EXPECT_EQ(IdsPosted(collector).count(id), 1u) << id;
  EXPECT_TRUE(capture.Contains("they stay in the outbox and are tried again"));

  // Forgotten in the store too: a new run has nothing left to send.
  outbox.reset();
  EXPECT_TRUE(MakeOutbox("")->Pending().empty());
}

// A page has no thread to post from: batches go through the platform's fetch from the main
// thread, one out at a time; one not taken waits for the next event and goes again with it.
TEST_F(AnalyticsOutboxTest, WithoutThreadsBatchesGoOneAtATimeAndOneNotTakenGoesWithTheNext) {
  testing_support::ThreadlessPlatform platform;
  auto& sent = platform.Http().sent;
  auto numbersIn = [&](std::size_t i) {
    std::vector<int> numbers;
    const nlohmann::json body = nlohmann::json::parse(sent.at(i).request.body);
    for (const auto& event : body["events"]) {
      const std::string id = event["id"];
      numbers.push_back(std::stoi(id.substr(id.rfind('-') + 1)));
    }
    return numbers;
  };
  const engine::HttpResponse took{engine::HttpResponse::Failure::None, 200, "{}", {}};
  auto outbox = MakeOutbox("http://collector.example:9000/events");
  for (int n = 0; n < 3; ++n) ASSERT_TRUE(outbox->Record({{"n", n}}));
  ASSERT_EQ(sent.size(), 1u) << "one batch out at a time";
  EXPECT_EQ(sent[0].request.origin, "http://collector.example:9000");
  EXPECT_EQ(sent[0].request.target, "/events");
  EXPECT_EQ(numbersIn(0), (std::vector<int>{0}));  // out with the first event

  sent[0].done(took);
  ASSERT_EQ(sent.size(), 2u) << "the next batch follows the answer";
  EXPECT_EQ(numbersIn(1), (std::vector<int>{1, 2}));
  EXPECT_EQ(outbox->Pending().size(), 2u);
  EXPECT_FALSE(store->HasKey("tovu.analytics.gameanalytics.event.0"));

  sent[1].done({engine::HttpResponse::Failure::NoAnswer, 0, {}, "Connection refused"});
  EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1);
  EXPECT_EQ(outbox->Pending().size(), 2u) << "kept for the next try";
  ASSERT_EQ(sent.size(), 2u) << "no retry until there is a reason to";

  ASSERT_TRUE(outbox->Record({{"n", 3}}));
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(numbersIn(2), (std::vector<int>{1, 2}));
  sent[2].done(took);
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(numbersIn(3), (std::vector<int>{3}));
  sent[3].done(took);
  EXPECT_TRUE(outbox->Pending().empty());

  // An answer that comes back after the outbox is gone touches nothing.
  ASSERT_TRUE(outbox->Record({{"n", 4}}));
  ASSERT_EQ(sent.size(), 5u);
  outbox.reset();
  sent[4].done(took);
}

}  // namespace
