#pragma once
// The remote configuration on a desktop: fetched over HTTP or HTTPS from one address (the app's
// --remote-config URL or its setting), the last good answer kept in the data folder for the
// runs when the server does not answer, and the defaults when neither has anything.
//
// The server answers GET <address> with 200 and a JSON document in one of the two forms that
// RemoteConfigValues describes (a flat object of keys, or {"configs": {...}, "assignmentId",
// "environmentId"}), at most 1 MiB, within requestTimeout from connecting to the last byte.
// Anything else is ignored: an error line names the address (without its query, which may hold
// a key) and what was wrong, and the fetch completes from the cache or the defaults.
//
// How a fetch completes:
//   server answered well        -> Remote, Success (the answer replaces the cache file)
//   server failed or malformed  -> Cached or Default, Failed
//   no address                  -> Cached or Default, Success (nothing was asked)
//
// Fetches run one after the other on a worker thread, so a slow server never holds up a frame;
// each result is handed to the main thread through postToMainThread, and only there does the
// configuration change and fetchCompleted fire. The worker never outlives the object. Where the
// platform has no threads, a fetch is sent when it is asked for through the HTTP client's
// SendAsync, whose answer comes on the main thread; the result is handed over the same way.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/platform/BackgroundWork.hpp"
#include "engine/platform/HttpClient.hpp"
#include "services/remoteconfig/ValueBackedRemoteConfig.hpp"

namespace services {

class DesktopRemoteConfig final : public ValueBackedRemoteConfig {
 public:
  using PostToMainThread = std::function<void(std::function<void()>)>;

  static constexpr const char* kCacheFileName = "remote-config.json";
  static constexpr std::size_t kMaxAnswerBytes = 1 << 20;

  struct Options {
    // http:// or https:// address; empty, or anything else (reported), means no server.
    std::string address;
    // Empty: kCacheFileName in engine::DataFolder.
    std::filesystem::path cacheFile;
    // What the service answers with before the first fetch and when nothing else answers.
    nlohmann::json::object_t defaults;
    std::chrono::milliseconds connectTimeout{1000};
    std::chrono::milliseconds readTimeout{2000};  // each wait for the server
    // The whole request, headers included: a server that trickles its answer out a byte at a
    // time never runs into readTimeout.
    std::chrono::milliseconds requestTimeout{5000};
  };

  // postToMainThread must accept calls from any thread; it runs the given action on the main
  // thread later. Throws std::invalid_argument when it is empty.
  DesktopRemoteConfig(Options options, PostToMainThread postToMainThread);
  DesktopRemoteConfig(std::string address, PostToMainThread postToMainThread);
  ~DesktopRemoteConfig() override;
  DesktopRemoteConfig(const DesktopRemoteConfig&) = delete;
  DesktopRemoteConfig& operator=(const DesktopRemoteConfig&) = delete;

  // The address fetches go to; empty when none was given or it was refused.
  const std::string& Address() const { return address_; }
  const std::filesystem::path& CacheFile() const { return cacheFile_; }

  void FetchConfigs(const UserAttributes& user, const AppAttributes& app) override;

 private:
  struct Outcome {
    RemoteConfigValues values;
    ConfigResponse response;
  };

  // Worker thread (the main thread where there is none).
  void WorkerLoop();
  void FetchAndPost();
  void Post(Outcome outcome);
  Outcome Fetch();
  std::optional<RemoteConfigValues> Download();
  engine::HttpRequest Request();
  // The answer's values, or nothing (an error line says why).
  std::optional<RemoteConfigValues> ReadAnswer(const engine::HttpResponse& response);
  // What a fetch comes to: the answer when there is one (asked: the server was asked), else
  // the last good values or the defaults.
  Outcome Conclude(std::optional<RemoteConfigValues> answer, bool asked);
  // Main thread, where the platform has no threads.
  void FetchWithoutWaiting();
  void WriteCache(const RemoteConfigValues& values);
  std::optional<RemoteConfigValues> ReadCache();

  // Main thread.
  void Complete(Outcome outcome);

  // Set once in the constructor, read by both threads.
  std::string address_;
  std::string addressForLog_;
  std::string schemeHostPort_;
  std::string path_;
  std::filesystem::path cacheFile_;
  RemoteConfigValues defaults_;
  std::chrono::milliseconds connectTimeout_;
  std::chrono::milliseconds readTimeout_;
  std::chrono::milliseconds requestTimeout_;
  PostToMainThread postToMainThread_;

  // Main thread only.
  int inFlight_ = 0;
  // Actions already posted test this before touching the object, which may be gone by then.
  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);

  // Worker only: the last good configuration, read from the cache file at most once.
  std::optional<RemoteConfigValues> lastGood_;
  bool cacheRead_ = false;

  // Shared between the two threads.
  std::mutex mutex_;
  std::condition_variable wake_;
  int requested_ = 0;
  bool stopping_ = false;
  engine::HttpCancel stop_;  // cancelled on the way out, so a request in flight is cut short

  // Last: starts after everything above exists. Null where the platform has no threads.
  std::unique_ptr<engine::BackgroundWork::Job> worker_;
};

}  // namespace services
