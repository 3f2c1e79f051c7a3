#pragma once
// What an analytics service would send, kept in the player's key/value store until a collector
// has it. Every event is saved before anything else happens to it, so a crash or a kill loses
// nothing; where a collector address is set, a worker thread of the outbox posts the saved
// events in batches as JSON and the main thread forgets them once the collector has taken them.
//
// Keys, per service (SERVICE is "gameanalytics" or "adjust"):
//   "tovu.analytics.SERVICE.first"    the number of the oldest event still kept
//   "tovu.analytics.SERVICE.next"     the number the next event gets
//   "tovu.analytics.SERVICE.event.N"  event N as compact JSON text
// and "tovu.analytics.install_id", one random id per install. Each event carries "id"
// (install id, service and number): a batch that is posted again after a lost answer is
// recognised by the collector and not counted twice.
//
// The collector answers POST <address> with {"events": [...]} by any 2xx status and a body that
// is empty or JSON. Anything else (no connection, a 500, garbage, no answer in time) keeps the
// batch for a later try, with the wait doubling from retryMin up to retryMax.
//
// The outbox keeps at most maxEvents: past that the oldest are dropped, and the log says how many.
//
// While the player does not share analytics (Options::sharing answers false) nothing is
// recorded, and events kept from before are dropped when the outbox first looks at the store.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/BackgroundWork.hpp"
#include "engine/platform/HttpClient.hpp"

namespace engine {
class KeyValueStore;
}

namespace services {

class AnalyticsOutbox {
 public:
  using PostToMainThread = std::function<void(std::function<void()>)>;
  using StoreFinder = std::function<engine::KeyValueStore*()>;

  static constexpr const char* InstallIdKey = "tovu.analytics.install_id";

  struct Options {
    std::string service;  // "gameanalytics", "adjust"
    std::string collectorUrl;
    int maxEvents = 10000;
    std::size_t batchSize = 50;
    std::chrono::milliseconds retryMin{1000};
    std::chrono::milliseconds retryMax{60000};
    std::chrono::milliseconds connectTimeout{1000};
    std::chrono::milliseconds readTimeout{2000};
    // Main thread: whether the player shares analytics now; empty means always.
    std::function<bool()> sharing;
  };

  // store finds the store on the main thread each time it is needed (the current engine's);
  // postToMainThread runs an action on the main thread later and may be called from any thread.
  AnalyticsOutbox(Options options, StoreFinder store, PostToMainThread postToMainThread);
  ~AnalyticsOutbox();
  AnalyticsOutbox(const AnalyticsOutbox&) = delete;
  AnalyticsOutbox& operator=(const AnalyticsOutbox&) = delete;

  // Main thread. Gives the event its "id" and "service", saves it and hands it to the poster.
  // False (after an error line) when the store did not keep it; false without one while the
  // player does not share analytics.
  bool Record(nlohmann::json event);
  // Main thread. Forgets every event not yet posted, in the store and in the poster's queue
  // (the player stopped sharing); says in the log how many.
  void DropUnsent();
  // Main thread. A new collector address (http or https; "" for none); a bad one is refused
  // with an error line and leaves the events kept locally.
  void SetCollectorUrl(const std::string& url);
  const std::string& CollectorUrl() const { return url_; }
  // Main thread: the events still kept, oldest first, as their JSON text.
  std::vector<std::string> Pending();
  // How many events the bound has dropped in this run.
  int Dropped() const { return dropped_; }
  const std::string& Service() const { return options_.service; }

 private:
  struct Queued {
    int number = 0;
    std::string text;
  };
  engine::KeyValueStore* StoreOrNull();
  void LoadKept(engine::KeyValueStore& store);
  bool Sharing() const { return !options_.sharing || options_.sharing(); }
  void DropKept(engine::KeyValueStore& store);
  std::string Key(const char* suffix) const;
  std::string EventKey(int number) const;
  void Acknowledge(int upTo);
  void WorkerLoop();
  // Worker: one post of the given events; true when the collector took them.
  bool PostBatch(const std::string& schemeHostPort, const std::string& path,
                 const std::vector<Queued>& batch, std::string& problem);
  engine::HttpRequest BatchRequest(const std::string& schemeHostPort, const std::string& path,
                                   const std::vector<Queued>& batch);
  // Main thread, on a platform without threads (a page): posts the next batch through the
  // platform's asynchronous HTTP unless one is out already. A batch not taken waits for the
  // next event (or the next start) to go again.
  void PostWithoutWaiting();

  Options options_;
  StoreFinder findStore_;
  PostToMainThread postToMainThread_;
  std::string url_;
  std::string urlForLog_;
  std::string installId_;
  engine::KeyValueStore* loadedFrom_ = nullptr;
  int first_ = 0;
  int next_ = 0;
  int dropped_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  // Shared with the worker.
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Queued> queue_;
  std::string schemeHostPort_;
  std::string path_;
  std::string urlForLogLocked_;
  engine::HttpCancel stop_;  // cancelled on the way out: the post in flight gives up
  bool stopping_ = false;
  bool postOut_ = false;          // without threads: a batch is out and its answer not yet back
  bool postFailing_ = false;      // without threads: the last batch was not taken (said once)
  std::uint64_t generation_ = 0;  // bumped when the address or the queue is replaced
  // Last: starts once everything above exists. Null where the platform has no threads: the
  // main thread then posts through PostWithoutWaiting.
  std::unique_ptr<engine::BackgroundWork::Job> worker_;
};

}  // namespace services
