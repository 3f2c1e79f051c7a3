#include "services/analytics/AnalyticsOutbox.hpp"

#include <algorithm>
#include <limits>
#include <random>
#include <utility>

#include "engine/KeyValueStore.hpp"
#include "engine/Log.hpp"
#include "engine/UrlForLog.hpp"
#include "engine/platform/CurrentPlatform.hpp"

namespace services {

namespace {

// "http://host:port/path?q" -> ("http://host:port", "/path?q"); false for anything else.
bool SplitCollectorAddress(const std::string& url, std::string& schemeHostPort, std::string& path,
                           std::string& problem) {
  const std::size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string::npos) {
    problem = "it has no scheme";
    return false;
  }
  const std::string scheme = url.substr(0, schemeEnd);
  if (scheme != "http" && scheme != "https") {
    problem = "only http and https are posted to";
    return false;
  }
  const std::size_t hostStart = schemeEnd + 3;
  // Without a path this is npos, and the length computed from it below is simply cut at the end of
  // the text.
  const std::size_t pathStart = url.find_first_of("/?#", hostStart);
  const std::string authority = url.substr(hostStart, pathStart - hostStart);
  if (authority.empty() || authority.find('@') != std::string::npos) {
    problem = authority.empty() ? "it names no host" : "it carries a user name";
    return false;
  }
  for (const char c : authority)
    if (c <= ' ' || c == 0x7f) {
      problem = "the host holds a space or a control character";
      return false;
    }
  schemeHostPort = scheme + "://" + authority;
  path = pathStart == std::string::npos ? "/" : url.substr(pathStart);
  path = path.substr(0, path.find('#'));
  if (path.empty() || path.front() == '?') path.insert(0, "/");
  return true;
}

std::string NewOutboxInstallId() {
  std::random_device device;
  // Each draw gives 32 bits, so two are joined to fill the 64-bit seed.
  std::mt19937_64 generator((static_cast<std::uint64_t>(device()) << 32) ^ device());
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id(16, '0');
  // One draw is enough: 16 digits of 4 bits use all 64. The lowest digit comes first, so a value
  // ending in 2f starts the id with "f2".
  std::uint64_t bits = generator();
  for (char& c : id) {
    c = kHex[bits & 0xf];
    bits >>= 4;
  }
  return id;
}

}  // namespace

AnalyticsOutbox::AnalyticsOutbox(Options options, StoreFinder store,
                                 PostToMainThread postToMainThread)
    : options_(std::move(options)),
      findStore_(std::move(store)),
      postToMainThread_(std::move(postToMainThread)) {
  options_.maxEvents = std::max(1, options_.maxEvents);
  options_.batchSize = std::max<std::size_t>(1, options_.batchSize);
  SetCollectorUrl(options_.collectorUrl);
  worker_ = engine::platform::Background().Start([this] { WorkerLoop(); });
}

AnalyticsOutbox::~AnalyticsOutbox() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stop_.Cancel();  // a post in flight gives up at once
  wake_.notify_all();
  worker_.reset();
}

std::string AnalyticsOutbox::Key(const char* suffix) const {
  return "tovu.analytics." + options_.service + "." + suffix;
}

std::string AnalyticsOutbox::EventKey(int number) const {
  return Key("event.") + std::to_string(number);
}

engine::KeyValueStore* AnalyticsOutbox::StoreOrNull() {
  // Kept events are loaded lazily, when a call first sees a store or sees a different one. Until
  // then the worker knows nothing of events left from an earlier run.
  engine::KeyValueStore* store = findStore_ ? findStore_() : nullptr;
  if (store && store != loadedFrom_) LoadKept(*store);
  return store;
}

void AnalyticsOutbox::LoadKept(engine::KeyValueStore& store) {
  loadedFrom_ = &store;
  installId_ = store.LoadString(InstallIdKey, "");
  if (installId_.empty()) {
    installId_ = NewOutboxInstallId();
    if (!store.SaveString(InstallIdKey, installId_))
      engine::Log::Error("Analytics " + options_.service + ": the install id was not saved (" +
                         std::string(InstallIdKey) + ")");
  }
  first_ = std::max(0, store.LoadInt(Key("first"), 0));
  next_ = std::max(first_, store.LoadInt(Key("next"), 0));
  std::deque<Queued> kept;
  for (int number = first_; number < next_; ++number) {
    std::string text = store.LoadString(EventKey(number), "");
    if (!text.empty()) kept.push_back({number, std::move(text)});
  }
  {
    std::lock_guard lock(mutex_);
    queue_ = std::move(kept);
    ++generation_;
  }
  // Kept while the player shared, or by a game that did not ask: not posted once they do not.
  if (!Sharing()) {
    DropKept(store);
    return;
  }
  wake_.notify_all();
  PostWithoutWaiting();
}

void AnalyticsOutbox::DropUnsent() {
  if (engine::KeyValueStore* store = StoreOrNull()) DropKept(*store);
}

void AnalyticsOutbox::DropKept(engine::KeyValueStore& store) {
  {
    std::lock_guard lock(mutex_);
    queue_.clear();
    ++generation_;  // a batch in flight is not acknowledged into the emptied numbering
  }
  if (next_ == first_) return;
  bool kept = true;
  {
    engine::KeyValueStore::Batch batch(store);
    for (int number = first_; number < next_; ++number)
      kept = store.DeleteKey(EventKey(number)) && kept;
    kept = store.SaveInt(Key("first"), next_) && kept;
    kept = batch.Commit() && kept;
  }
  if (!kept) {
    engine::Log::Error("Analytics " + options_.service + ": the unsent events could not be " +
                       "removed from the store (" + Key("event.") + "*)");
    return;
  }
  engine::Log::Info("Analytics " + options_.service + ": not shared; " +
                    std::to_string(next_ - first_) + " unsent events dropped");
  first_ = next_;
}

bool AnalyticsOutbox::Record(nlohmann::json event) {
  if (!Sharing()) return false;
  engine::KeyValueStore* store = StoreOrNull();
  if (!store) {
    engine::Log::Error("Analytics " + options_.service + ": no store is open; an event is lost");
    return false;
  }
  if (next_ == std::numeric_limits<int>::max()) {
    engine::Log::Error("Analytics " + options_.service + ": the outbox numbering is exhausted (" +
                       Key("next") + "); an event is lost");
    return false;
  }
  const int number = next_;
  if (!event.is_object()) event = nlohmann::json{{"value", std::move(event)}};
  event["id"] = installId_ + "-" + options_.service + "-" + std::to_string(number);
  event["service"] = options_.service;
  std::string text = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

  int newFirst = first_;
  while (number + 1 - newFirst > options_.maxEvents) ++newFirst;
  bool kept = true;
  {
    engine::KeyValueStore::Batch batch(*store);
    kept = store->SaveString(EventKey(number), text) && kept;
    kept = store->SaveInt(Key("next"), number + 1) && kept;
    for (int old = first_; old < newFirst; ++old) kept = store->DeleteKey(EventKey(old)) && kept;
    if (newFirst != first_) kept = store->SaveInt(Key("first"), newFirst) && kept;
    kept = batch.Commit() && kept;
  }
  if (!kept) {
    engine::Log::Error("Analytics " + options_.service + ": event " + std::to_string(number) +
                       " was not saved to the outbox (" + EventKey(number) + ")");
    return false;
  }
  next_ = number + 1;
  const int droppedNow = newFirst - first_;
  first_ = newFirst;
  {
    std::lock_guard lock(mutex_);
    while (!queue_.empty() && queue_.front().number < first_) queue_.pop_front();
    queue_.push_back({number, std::move(text)});
  }
  wake_.notify_all();
  PostWithoutWaiting();
  if (droppedNow > 0) {
    dropped_ += droppedNow;
    engine::Log::Warning("Analytics " + options_.service + ": the outbox is full (" +
                         std::to_string(options_.maxEvents) + " events); dropped the oldest " +
                         std::to_string(droppedNow) + ", " + std::to_string(dropped_) +
                         " in this run");
  }
  return true;
}

void AnalyticsOutbox::SetCollectorUrl(const std::string& url) {
  std::string schemeHostPort;
  std::string path;
  if (!url.empty()) {
    std::string problem;
    if (SplitCollectorAddress(url, schemeHostPort, path, problem) &&
        !engine::platform::Http().Accepts(schemeHostPort))
      problem = "the HTTP client does not take it";
    if (!problem.empty()) {
      engine::Log::Error("Analytics " + options_.service + ": collector address \"" +
                         engine::UrlForLog(url) + "\" refused: " + problem +
                         "; events stay in the outbox");
      schemeHostPort.clear();
      path.clear();
    }
  }
  url_ = schemeHostPort.empty() ? std::string() : url;
  urlForLog_ = engine::UrlForLog(url_);
  if (!url_.empty())
    engine::Log::Info("Analytics " + options_.service + ": posting to " + urlForLog_);
  {
    std::lock_guard lock(mutex_);
    schemeHostPort_ = std::move(schemeHostPort);
    path_ = std::move(path);
    urlForLogLocked_ = urlForLog_;
    ++generation_;
  }
  wake_.notify_all();
  PostWithoutWaiting();
}

std::vector<std::string> AnalyticsOutbox::Pending() {
  std::vector<std::string> lines;
  engine::KeyValueStore* store = StoreOrNull();
  if (!store) return lines;
  // Reads the store rather than queue_, so events that were posted but not yet acknowledged are
  // included.
  for (int number = first_; number < next_; ++number) {
    std::string text = store->LoadString(EventKey(number), "");
    if (!text.empty()) lines.push_back(std::move(text));
  }
  return lines;
}

void AnalyticsOutbox::Acknowledge(int upTo) {
  engine::KeyValueStore* store = StoreOrNull();
  if (!store || upTo < first_) return;
  // With first_ 3, next_ 10 and upTo 7, events 3 to 7 are deleted and first_ becomes 8. An upTo
  // below first_ was already removed, for instance by the limit in Record.
  const int newFirst = std::min(upTo + 1, next_);
  bool kept = true;
  {
    engine::KeyValueStore::Batch batch(*store);
    for (int number = first_; number < newFirst; ++number)
      kept = store->DeleteKey(EventKey(number)) && kept;
    kept = store->SaveInt(Key("first"), newFirst) && kept;
    kept = batch.Commit() && kept;
  }
  // Not forgotten: the events are posted again next run, and the collector knows their ids.
  if (!kept) return;
  first_ = newFirst;
}

void AnalyticsOutbox::WorkerLoop() {
  // The lock is held throughout, except while posting, logging or handing over a delivery, so
  // Record is not blocked by a slow collector.
  std::unique_lock lock(mutex_);
  std::chrono::milliseconds retryWait = options_.retryMin;
  bool failing = false;
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || (!queue_.empty() && !schemeHostPort_.empty()); });
    if (stopping_) return;
    const std::size_t count = std::min(options_.batchSize, queue_.size());
    // Copied, not moved, so a failed batch is still at the front of the queue. It holds at least
    // one event, as the wait ends only on a stop or a non-empty queue.
    std::vector<Queued> batch(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(count));
    const std::string schemeHostPort = schemeHostPort_;
    const std::string path = path_;
    // Noted before unlocking, so a change made during the post is noticed by the retry wait below.
    const std::uint64_t generation = generation_;
    lock.unlock();
    std::string problem;
    const bool taken = PostBatch(schemeHostPort, path, batch, problem);
    lock.lock();
    if (stopping_) return;
    if (taken) {
      // Removes by number and not by count, because Record may have dropped events from the front
      // during the post.
      const int last = batch.back().number;
      while (!queue_.empty() && queue_.front().number <= last) queue_.pop_front();
      retryWait = options_.retryMin;
      lock.unlock();
      if (failing) engine::Log::Info("Analytics " + options_.service + ": collector reached again");
      failing = false;
      try {
        // Acknowledge touches the store and first_, so it must run on the main thread. The weak
        // pointer makes the action do nothing if the outbox is gone by then.
        postToMainThread_([alive = std::weak_ptr<bool>(alive_), this, last] {
          if (!alive.expired()) Acknowledge(last);
        });
      } catch (const std::exception& error) {
        // The events stay kept and go again next run; their ids keep them from counting twice.
        engine::Log::Warning("Analytics " + options_.service +
                             ": cannot hand a delivery to the main thread: " + error.what());
      }
      lock.lock();
      continue;
    }
    // Only the first failure of a series is logged. The line is built under the lock because
    // SetCollectorUrl can replace urlForLogLocked_.
    if (!failing) {
      failing = true;
      const std::string line = "Analytics " + options_.service + ": " + urlForLogLocked_ +
                               " did not take " + std::to_string(batch.size()) + " events (" +
                               problem + "); they stay in the outbox and are tried again";
      lock.unlock();
      engine::Log::Warning(line);
      lock.lock();
    }
    // A newly recorded event does not change the generation and so does not shorten this wait.
    // With the default limits the waits run 1, 2, 4, 8, 16, 32 and then 60 seconds.
    wake_.wait_for(lock, retryWait,
                   [this, generation] { return stopping_ || generation_ != generation; });
    retryWait = std::min(retryWait * 2, options_.retryMax);
  }
}

namespace {

// Whether the collector took a batch: a 2xx answer whose body, if any, is JSON.
bool CollectorTook(const engine::HttpResponse& result, std::string& problem) {
  if (result.status == 0) {
    problem = "no answer: " + result.error;
    return false;
  }
  if (result.status < 200 || result.status >= 300) {
    problem = "HTTP " + std::to_string(result.status);
    return false;
  }
  if (!result.body.empty() && !nlohmann::json::accept(result.body)) {
    problem = "an answer that is not JSON";
    return false;
  }
  return true;
}

}  // namespace

engine::HttpRequest AnalyticsOutbox::BatchRequest(const std::string& schemeHostPort,
                                                  const std::string& path,
                                                  const std::vector<Queued>& batch) {
  std::string body = "{\"events\":[";
  for (std::size_t i = 0; i < batch.size(); ++i) {
    if (i) body += ',';
    body += batch[i].text;
  }
  body += "]}";
  engine::HttpRequest request;
  request.method = engine::HttpRequest::Method::Post;
  request.origin = schemeHostPort;
  request.target = path;
  request.body = std::move(body);
  request.contentType = "application/json";
  request.connectTimeout = options_.connectTimeout;
  request.readTimeout = options_.readTimeout;
  request.cancel = &stop_;
  return request;
}

bool AnalyticsOutbox::PostBatch(const std::string& schemeHostPort, const std::string& path,
                                const std::vector<Queued>& batch, std::string& problem) {
  const engine::HttpRequest request = BatchRequest(schemeHostPort, path, batch);
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
  }
  return CollectorTook(engine::platform::Http().Send(request), problem);
}

void AnalyticsOutbox::PostWithoutWaiting() {
  if (worker_ || engine::platform::Background().HasThreads()) return;  // the worker posts
  std::vector<Queued> batch;
  std::string schemeHostPort;
  std::string path;
  {
    std::lock_guard lock(mutex_);
    if (postOut_ || stopping_ || queue_.empty() || schemeHostPort_.empty()) return;
    const std::size_t count = std::min(options_.batchSize, queue_.size());
    batch.assign(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(count));
    schemeHostPort = schemeHostPort_;
    path = path_;
    postOut_ = true;
  }
  const int last = batch.back().number;
  const std::size_t count = batch.size();
  engine::platform::Http().SendAsync(
      BatchRequest(schemeHostPort, path, batch),
      [alive = std::weak_ptr<bool>(alive_), this, last, count](const engine::HttpResponse& answer) {
        if (alive.expired()) return;  // the outbox went away while the batch was out
        std::string problem;
        const bool taken = CollectorTook(answer, problem);
        {
          std::lock_guard lock(mutex_);
          postOut_ = false;
          if (taken)
            while (!queue_.empty() && queue_.front().number <= last) queue_.pop_front();
        }
        if (!taken) {
          if (!postFailing_)
            engine::Log::Warning("Analytics " + options_.service + ": " + urlForLog_ +
                                 " did not take " + std::to_string(count) + " events (" + problem +
                                 "); they stay in the outbox and go again with the " +
                                 "next event");
          postFailing_ = true;
          return;
        }
        if (postFailing_)
          engine::Log::Info("Analytics " + options_.service + ": collector reached again");
        postFailing_ = false;
        Acknowledge(last);
        PostWithoutWaiting();
      });
}

}  // namespace services
