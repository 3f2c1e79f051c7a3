#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/DataFolder.hpp"
#include "engine/Log.hpp"
#include "services/remoteconfig/DesktopRemoteConfig.hpp"
#include "services/remoteconfig/FakeRemoteConfig.hpp"
#include "support/LocalServer.hpp"
#include "support/TestWorld.hpp"
#include "support/ThreadlessPlatform.hpp"

namespace services {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using engine::LogLevel;
using testing_support::LocalServer;

// Stands in for the main-thread dispatcher: the worker posts, the test thread drains.
class PostQueue {
 public:
  DesktopRemoteConfig::PostToMainThread Poster() {
    return [this](std::function<void()> action) {
      std::lock_guard lock(mutex_);
      actions_.push_back(std::move(action));
    };
  }
  int RunPosted() {
    std::deque<std::function<void()>> taken;
    {
      std::lock_guard lock(mutex_);
      taken.swap(actions_);
    }
    for (auto& action : taken) action();
    return static_cast<int>(taken.size());
  }
  std::size_t Size() {
    std::lock_guard lock(mutex_);
    return actions_.size();
  }
  // Polls until done() holds, running what was posted; false after a few seconds.
  bool RunUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + 5s;
    for (;;) {
      RunPosted();
      if (done()) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(2ms);
    }
  }

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> actions_;
};

// A listening socket on a free loopback port; its port number goes to `port`.
int ListenOnLoopback(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), length), 0);
  EXPECT_EQ(::listen(fd, 8), 0);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

// Takes connections into its backlog and never says a word.
class SilentListener {
 public:
  SilentListener() { fd_ = ListenOnLoopback(port_); }
  ~SilentListener() { ::close(fd_); }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config"; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// Answers with a status line and then trickles header lines out a byte every few milliseconds,
// for at most a few seconds: each read gets a byte long before the read timeout.
class TricklingServer {
 public:
  TricklingServer() {
    fd_ = ListenOnLoopback(port_);
    thread_ = std::thread([this] { Serve(); });
  }
  ~TricklingServer() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  std::string Url(const std::string& query = "") const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/config" + query;
  }

 private:
  void Serve() {
    const auto until = std::chrono::steady_clock::now() + 4s;
    pollfd waiting{fd_, POLLIN, 0};
    while (!stop_ && std::chrono::steady_clock::now() < until && ::poll(&waiting, 1, 20) == 0) {
    }
    if (stop_ || !(waiting.revents & POLLIN)) return;
    int connection = ::accept(fd_, nullptr, nullptr);
    if (connection < 0) return;
    std::string text = "HTTP/1.1 200 OK\r\n";
    for (int i = 0; text.size() < 4096; ++i) text += "X-Slow-" + std::to_string(i) + ": 1\r\n";
    for (char c : text) {
      if (stop_ || std::chrono::steady_clock::now() > until) break;
      if (::send(connection, &c, 1, MSG_NOSIGNAL) != 1) break;  // the client has hung up
      std::this_thread::sleep_for(5ms);
    }
    ::close(connection);
  }

  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_ = false;
  std::thread thread_;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

constexpr const char* kAnswer = R"({"tovu.ABGroup": "B", "tovu.version.android": "9.9.9"})";

class RemoteConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDir = testing_support::MakeTempDir("vardo-remote-config");
    engine::DataFolder::Set(dataDir);
  }
  void TearDown() override {
    engine::DataFolder::Reset();
    std::error_code ec;
    fs::remove_all(dataDir, ec);
  }

  // One fetch, waited for; nullopt when it did not complete in time.
  std::optional<ConfigResponse> FetchAndWait(IRemoteConfigService& service) {
    std::optional<ConfigResponse> got;
    engine::Delegate<void(const ConfigResponse&)> handler = [&](const ConfigResponse& response) {
      got = response;
    };
    service.fetchCompleted += handler;
    service.FetchConfigs({}, {});
    queue.RunUntil([&] { return got.has_value(); });
    service.fetchCompleted -= handler;
    return got;
  }

  fs::path CacheFile() const { return dataDir / DesktopRemoteConfig::kCacheFileName; }

  engine::Log::Capture log;  // first in, last out: the services log until they are gone
  fs::path dataDir;
  PostQueue queue;
};

TEST_F(RemoteConfigTest, ServerAnswerIsUsedAndServedFromTheCacheOnceTheServerIsDown) {
  LocalServer server;
  server.Serve(kAnswer);
  const std::string url = server.Url();
  {
    DesktopRemoteConfig service(url, queue.Poster());
    EXPECT_EQ(service.RequestStatus(), ConfigRequestStatus::None);
    EXPECT_EQ(service.GetString("tovu.ABGroup", "U"), "U");
    auto response = FetchAndWait(service);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->requestOrigin, ConfigOrigin::Remote);
    EXPECT_EQ(response->status, ConfigRequestStatus::Success);
    EXPECT_EQ(service.RequestStatus(), ConfigRequestStatus::Success);
    EXPECT_EQ(service.GetString("tovu.ABGroup", "U"), "B");
    EXPECT_EQ(service.GetString("tovu.version.android", ""), "9.9.9");
    EXPECT_EQ(service.GetKeys(),
              (std::vector<std::string>{"tovu.ABGroup", "tovu.version.android"}));
    EXPECT_TRUE(fs::exists(CacheFile()));
    EXPECT_FALSE(fs::exists(CacheFile().string() + ".tmp"));
    // What a server sends may be private: the player alone may read the cache.
    EXPECT_EQ(fs::status(CacheFile()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
  }
  server.Stop();

  DesktopRemoteConfig offline(url, queue.Poster());
  auto response = FetchAndWait(offline);
  ASSERT_TRUE(response);
  EXPECT_EQ(response->requestOrigin, ConfigOrigin::Cached);
  EXPECT_EQ(response->status, ConfigRequestStatus::Failed);
  EXPECT_EQ(offline.RequestStatus(), ConfigRequestStatus::Failed);
  EXPECT_EQ(offline.GetString("tovu.ABGroup", "U"), "B");
  EXPECT_EQ(offline.GetString("tovu.version.android", ""), "9.9.9");
  // A server that is away is news, not a fault of the program.
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_TRUE(log.ContainsAt(LogLevel::Warning, url));
}

TEST_F(RemoteConfigTest, CorruptCacheGivesDefaultsAndStaysUntilAGoodAnswerReplacesIt) {
  // A number beyond a double is as corrupt as a cut-off file, and no exception gets past.
  for (const std::string corrupt : {R"({"configs": {"lives": 1e999}, "assignmentId": "a"})",
                                    R"({"configs": {"lives": -1e400}})"}) {
    SCOPED_TRACE(corrupt);
    log.Clear();
    WriteFile(CacheFile(), corrupt);
    DesktopRemoteConfig service(DesktopRemoteConfig::Options{.defaults = {{"lives", 3}}},
                                queue.Poster());
    auto response = FetchAndWait(service);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->requestOrigin, ConfigOrigin::Default);
    EXPECT_EQ(response->status, ConfigRequestStatus::Success);
    EXPECT_EQ(service.GetInt("lives", 0), 3);
    auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(CacheFile().string() + " is corrupt"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("number overflow"), std::string::npos) << errors[0];
    EXPECT_EQ(ReadFile(CacheFile()), corrupt);
  }
  log.Clear();

  const std::string corrupt = R"({"configs": {"tovu.ABGroup": )";
  WriteFile(CacheFile(), corrupt);
  {
    DesktopRemoteConfig service(DesktopRemoteConfig::Options{.defaults = {{"tovu.ABGroup", "D"}}},
                                queue.Poster());
    auto response = FetchAndWait(service);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->requestOrigin, ConfigOrigin::Default);
    EXPECT_EQ(service.GetString("tovu.ABGroup", "U"), "D");
    auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(CacheFile().string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("corrupt"), std::string::npos) << errors[0];
    EXPECT_EQ(ReadFile(CacheFile()), corrupt);
    // Read once: the refresh every few minutes does not repeat the complaint.
    ASSERT_TRUE(FetchAndWait(service));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
  }

  LocalServer server;
  server.Serve(kAnswer);
  {
    DesktopRemoteConfig service(server.Url(), queue.Poster());
    auto response = FetchAndWait(service);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->requestOrigin, ConfigOrigin::Remote);
  }
  DesktopRemoteConfig later("", queue.Poster());
  auto response = FetchAndWait(later);
  ASSERT_TRUE(response);
  EXPECT_EQ(response->requestOrigin, ConfigOrigin::Cached);
  EXPECT_EQ(response->status, ConfigRequestStatus::Success);
  EXPECT_EQ(later.GetString("tovu.ABGroup", "U"), "B");
}

TEST_F(RemoteConfigTest, BadAnswersAreReportedAndIgnoredAndTheCacheKept) {
  LocalServer server;
  server.Serve(R"({"configs": {"tovu.ABGroup": "B", "boss": {"hp": 40}},
                   "assignmentId": "a-17", "environmentId": "production"})");
  const std::string url = server.Url();
  DesktopRemoteConfig service(url, queue.Poster());
  auto first = FetchAndWait(service);
  ASSERT_TRUE(first);
  ASSERT_EQ(first->requestOrigin, ConfigOrigin::Remote);
  EXPECT_EQ(service.AssignmentId(), "a-17");
  EXPECT_EQ(service.EnvironmentId(), "production");
  EXPECT_EQ(service.GetJson("boss", ""), R"({"hp":40})");
  const std::string cached = ReadFile(CacheFile());

  struct Bad {
    std::string body;
    int status;
    LogLevel level;
    std::string says;
  };
  const Bad cases[] = {
      {"not json", 200, LogLevel::Error, "not JSON"},
      {"", 200, LogLevel::Error, "not JSON"},
      {"[1, 2]", 200, LogLevel::Error, "expected a JSON object, got array"},
      {R"({"configs": {}, "assignmentId": 5})", 200, LogLevel::Error, "assignmentId"},
      {std::string(100, '[') + std::string(100, ']'), 200, LogLevel::Error, "nested deeper"},
      {R"({"configs": {"lives": 1e999}})", 200, LogLevel::Error, "number overflow"},
      {R"({"lives": 1e999})", 200, LogLevel::Error, "number overflow"},
      {std::string(DesktopRemoteConfig::kMaxAnswerBytes + 1, ' '), 200, LogLevel::Error,
       "larger than"},
      {kAnswer, 500, LogLevel::Warning, "HTTP 500"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    log.Clear();
    server.Serve(c.body, c.status);
    auto response = FetchAndWait(service);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->requestOrigin, ConfigOrigin::Cached);
    EXPECT_EQ(response->status, ConfigRequestStatus::Failed);
    EXPECT_EQ(service.GetString("tovu.ABGroup", "U"), "B");
    EXPECT_EQ(service.AssignmentId(), "a-17");
    auto lines = log.Texts(c.level);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(url), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
    EXPECT_EQ(ReadFile(CacheFile()), cached);
  }
}

TEST_F(RemoteConfigTest, WithoutAnAddressAFetchCompletesFromDefaultsThroughThePostFunction) {
  DesktopRemoteConfig service(DesktopRemoteConfig::Options{.defaults = {{"lives", 3}}},
                              queue.Poster());
  int completions = 0;
  ConfigResponse last;
  service.fetchCompleted += [&](const ConfigResponse& response) {
    ++completions;
    last = response;
  };
  service.FetchConfigs({}, {});
  EXPECT_EQ(completions, 0);  // never inside the call
  EXPECT_EQ(service.RequestStatus(), ConfigRequestStatus::Pending);
  ASSERT_TRUE(queue.RunUntil([&] { return completions == 1; }));
  EXPECT_EQ(last.requestOrigin, ConfigOrigin::Default);
  EXPECT_EQ(last.status, ConfigRequestStatus::Success);
  EXPECT_EQ(service.GetInt("lives", 0), 3);
  EXPECT_FALSE(fs::exists(CacheFile()));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(RemoteConfigTest, OnlyPlainHttpAndHttpsAddressesAreTaken) {
  const char* refused[] = {
      "ftp://example.com/config",
      "file:///etc/passwd",
      "javascript:alert(1)",
      "/etc/passwd",
      "example.com/config",
      "http://",
      "http://:8080/",
      "http://user:secret@example.com/",
      "http://example.com/a b",
      "http://example.com/\r\nX-Injected: 1",
      "http://exa$mple.com/",
      "http://example.com:99999/",
      "http://example.com:80x/",
      "http://[::1/",
  };
  for (const char* address : refused) {
    SCOPED_TRACE(address);
    log.Clear();
    DesktopRemoteConfig service(address, queue.Poster());
    EXPECT_EQ(service.Address(), "");
    auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("refused"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].find("secret"), std::string::npos) << errors[0];
    auto response = FetchAndWait(service);  // as if no address was given
    ASSERT_TRUE(response);
    EXPECT_EQ(response->requestOrigin, ConfigOrigin::Default);
    EXPECT_EQ(response->status, ConfigRequestStatus::Success);
  }
  log.Clear();
  for (const char* address :
       {"http://127.0.0.1:8080/config?v=2#top", "HTTPS://example.com", "http://[::1]:8080/x"}) {
    DesktopRemoteConfig service(address, queue.Poster());
    EXPECT_EQ(service.Address(), address);
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(RemoteConfigTest, ASilentServerTimesOutAndAFetchInFlightDoesNotHoldUpShutDown) {
  SilentListener silent;
  DesktopRemoteConfig::Options options{.address = silent.Url()};
  options.connectTimeout = 200ms;
  options.readTimeout = 200ms;
  {
    DesktopRemoteConfig service(options, queue.Poster());
    auto response = FetchAndWait(service);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->requestOrigin, ConfigOrigin::Default);
    EXPECT_EQ(response->status, ConfigRequestStatus::Failed);
    EXPECT_TRUE(log.ContainsAt(LogLevel::Warning, silent.Url()));
  }
  // With the usual timeouts, going away mid-request cuts it short and posts nothing.
  {
    DesktopRemoteConfig service(silent.Url(), queue.Poster());
    service.FetchConfigs({}, {});
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_EQ(queue.Size(), 0u);
}

TEST_F(RemoteConfigTest, AServerThatTricklesItsHeadersIsCutOffAtTheDeadlineAndTheCacheUsed) {
  WriteFile(CacheFile(), R"({"configs": {"tovu.ABGroup": "C"}})");
  TricklingServer trickling;
  const std::string url = trickling.Url("?api_key=s3cret&v=2#token=t0ken");
  DesktopRemoteConfig::Options options{.address = url};
  options.readTimeout = 1000ms;
  options.requestTimeout = 300ms;
  DesktopRemoteConfig service(options, queue.Poster());
  const auto started = std::chrono::steady_clock::now();
  auto response = FetchAndWait(service);
  const auto took = std::chrono::steady_clock::now() - started;
  ASSERT_TRUE(response);
  EXPECT_LT(took, 2s);  // the trickle alone would last four
  EXPECT_EQ(response->requestOrigin, ConfigOrigin::Cached);
  EXPECT_EQ(response->status, ConfigRequestStatus::Failed);
  EXPECT_EQ(service.GetString("tovu.ABGroup", "U"), "C");
  EXPECT_TRUE(log.ContainsAt(LogLevel::Warning, trickling.Url() + " took too long"));
  // The address is logged without its query and fragment.
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.text.find("s3cret"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("t0ken"), std::string::npos) << line.text;
  }
}

TEST_F(RemoteConfigTest, AnAnswerPostedAfterTheServiceIsGoneIsDropped) {
  int completions = 0;
  {
    DesktopRemoteConfig service("", queue.Poster());
    service.fetchCompleted += [&](const ConfigResponse&) { ++completions; };
    service.FetchConfigs({}, {});
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (queue.Size() == 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(1ms);
    ASSERT_EQ(queue.Size(), 1u);
  }
  EXPECT_EQ(queue.RunPosted(), 1);  // runs, finds the service gone, touches nothing
  EXPECT_EQ(completions, 0);
}

using testing_support::ThreadlessPlatform;

TEST_F(RemoteConfigTest, WithoutThreadsAFetchWaitsForTheAnswerWithoutBlockingAndCompletesLater) {
  ThreadlessPlatform platform;
  std::vector<ConfigResponse> completed;
  {
    DesktopRemoteConfig service("http://config.example:8080/remote.json?key=k", queue.Poster());
    service.fetchCompleted += [&](const ConfigResponse& r) { completed.push_back(r); };

    service.FetchConfigs({}, {});
    ASSERT_EQ(platform.Http().sent.size(), 1u);
    EXPECT_EQ(platform.Http().sent[0].request.origin, "http://config.example:8080");
    EXPECT_EQ(platform.Http().sent[0].request.target, "/remote.json?key=k");
    queue.RunPosted();
    EXPECT_TRUE(completed.empty());  // nothing before the answer
    EXPECT_EQ(service.RequestStatus(), ConfigRequestStatus::Pending);

    platform.Http().sent[0].done({engine::HttpResponse::Failure::None, 200, kAnswer, {}});
    ASSERT_TRUE(queue.RunUntil([&] { return completed.size() == 1; }));
    EXPECT_EQ(completed[0].requestOrigin, ConfigOrigin::Remote);
    EXPECT_EQ(service.GetString("tovu.ABGroup", "U"), "B");
    EXPECT_TRUE(fs::exists(CacheFile()));

    // No answer the next time: the values of the last good one stay.
    service.FetchConfigs({}, {});
    ASSERT_EQ(platform.Http().sent.size(), 2u);
    platform.Http().sent[1].done({engine::HttpResponse::Failure::NoAnswer, 0, {}, "Connection"});
    ASSERT_TRUE(queue.RunUntil([&] { return completed.size() == 2; }));
    EXPECT_EQ(completed[1].requestOrigin, ConfigOrigin::Cached);
    EXPECT_EQ(completed[1].status, ConfigRequestStatus::Failed);
    EXPECT_EQ(service.GetString("tovu.ABGroup", "U"), "B");

    service.FetchConfigs({}, {});  // still out when the service goes
  }
  ASSERT_EQ(platform.Http().sent.size(), 3u);
  platform.Http().sent[2].done({engine::HttpResponse::Failure::None, 200, kAnswer, {}});
  EXPECT_EQ(queue.RunPosted(), 0);
  EXPECT_EQ(completed.size(), 2u);
}

TEST(RemoteConfigValuesTest, TypedGettersAnswerWithTheDefaultForAbsentOrOtherKinds) {
  engine::Log::Capture log;
  std::string problem;
  auto values = RemoteConfigValues::Parse(R"({
      "flag": true, "ratio": 0.25, "lives": 3, "big": 5000000000, "whole": 7.0, "half": 7.5,
      "negative": -2, "name": "B", "boss": {"hp": 40}, "list": [1, 2], "nothing": null,
      "huge": 1e300})",
                                          problem);
  ASSERT_TRUE(values) << problem;
  EXPECT_TRUE(values->GetBool("flag", false));
  EXPECT_FLOAT_EQ(values->GetFloat("ratio", 0), 0.25f);
  EXPECT_FLOAT_EQ(values->GetFloat("lives", 0), 3.0f);
  EXPECT_EQ(values->GetInt("lives", 0), 3);
  EXPECT_EQ(values->GetInt("whole", 0), 7);
  EXPECT_EQ(values->GetInt("negative", 0), -2);
  EXPECT_EQ(values->GetLong("big", 0), 5000000000);
  EXPECT_EQ(values->GetString("name", ""), "B");
  EXPECT_EQ(values->GetJson("boss", ""), R"({"hp":40})");
  EXPECT_EQ(values->GetJson("list", ""), "[1,2]");
  EXPECT_EQ(values->GetJson("name", ""), "B");
  EXPECT_EQ(values->GetJson("missing", "{}"), "{}");
  EXPECT_TRUE(values->HasKey("nothing"));
  EXPECT_FALSE(values->HasKey("missing"));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

  // Wrong kinds, fractions and numbers too big answer the default, with one line per key.
  EXPECT_FALSE(values->GetBool("lives", false));
  EXPECT_EQ(values->GetInt("half", -1), -1);
  EXPECT_EQ(values->GetInt("big", -1), -1);
  EXPECT_EQ(values->GetString("lives", "d"), "d");
  EXPECT_EQ(values->GetString("nothing", "d"), "d");
  EXPECT_FLOAT_EQ(values->GetFloat("name", 1.5f), 1.5f);
  EXPECT_FLOAT_EQ(values->GetFloat("huge", 1.5f), 1.5f);  // beyond a float
  EXPECT_EQ(values->GetLong("huge", -1), -1);
  EXPECT_EQ(values->GetString("lives", "d"), "d");  // again: no second line
  auto errors = log.Texts(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 6u);
  EXPECT_NE(errors[0].find("\"lives\""), std::string::npos) << errors[0];

  // The cache form reads back as the same configuration.
  auto again = RemoteConfigValues::Parse(values->ToDocument(), problem);
  ASSERT_TRUE(again) << problem;
  EXPECT_EQ(again->ConfigJson(), values->ConfigJson());

  // A flat answer as deep as allowed reads back from the cache form, which wraps it once more.
  const std::string deep = R"({"deep": )" + std::string(63, '[') + std::string(63, ']') + "}";
  auto deepValues = RemoteConfigValues::Parse(deep, problem);
  ASSERT_TRUE(deepValues) << problem;
  auto deepAgain = RemoteConfigValues::Parse(deepValues->ToDocument(), problem);
  ASSERT_TRUE(deepAgain) << problem;
  EXPECT_EQ(deepAgain->ConfigJson(), deepValues->ConfigJson());
  const std::string deeper = R"({"deep": )" + std::string(64, '[') + std::string(64, ']') + "}";
  EXPECT_FALSE(RemoteConfigValues::Parse(deeper, problem));
  EXPECT_NE(problem.find("nested deeper"), std::string::npos) << problem;
}

// The log shows what a configuration holds, never a secret in it: a value under a key that
// names one, a value that looks like a key or token, and what an address carries beside its host.
TEST(RemoteConfigValuesTest, TheLogFormMasksSecretsByKeyAndByForm) {
  const std::string shown = RemoteConfigValues::ConfigJsonForLog(R"({
      "tovu.ABGroup": "B", "lives": 3, "api_key": "K", "Password": "p@ss",
      "nested": {"sessionToken": "abc", "list": ["plain", "sk_live_51HfQy2eZvKYlo2C0aB3dE4fG"]},
      "link": "http://admin:p@ss@cfg.example.com/c?api_key=K#frag",
      "tovu.version.android": "1.4.0"})");
  for (const char* secret : {"\"K\"", "p@ss", "abc", "sk_live", "admin", "api_key=", "frag"})
    EXPECT_EQ(shown.find(secret), std::string::npos) << secret << " in " << shown;
  for (const char* kept :
       {R"("tovu.ABGroup":"B")", R"("lives":3)", R"("api_key":"***")", R"("plain")",
        R"("link":"http://***@cfg.example.com/c")", R"("tovu.version.android":"1.4.0")"})
    EXPECT_NE(shown.find(kept), std::string::npos) << kept << " not in " << shown;
}

TEST(FakeRemoteConfigTest, FetchesCompleteAsScripted) {
  FakeRemoteConfig fake;
  std::vector<ConfigResponse> seen;
  fake.fetchCompleted += [&](const ConfigResponse& response) { seen.push_back(response); };
  fake.SetValue("tovu.ABGroup", "B");
  EXPECT_EQ(fake.GetString("tovu.ABGroup", "U"), "B");

  fake.FetchConfigs({}, {});  // held by default
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(fake.RequestStatus(), ConfigRequestStatus::Pending);
  EXPECT_TRUE(fake.CompleteNext(ConfigOrigin::Remote));
  EXPECT_FALSE(fake.CompleteNext(ConfigOrigin::Remote));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].requestOrigin, ConfigOrigin::Remote);
  EXPECT_EQ(fake.RequestStatus(), ConfigRequestStatus::Success);

  fake.CompleteFetches(ConfigOrigin::Cached, 2);
  fake.FetchConfigs({}, {});
  fake.Advance();
  EXPECT_EQ(seen.size(), 1u);
  fake.Advance();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].requestOrigin, ConfigOrigin::Cached);

  fake.FailFetches();
  fake.FetchConfigs({}, {});  // inside the call
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[2].requestOrigin, ConfigOrigin::Default);
  EXPECT_EQ(seen[2].status, ConfigRequestStatus::Failed);
  EXPECT_EQ(fake.RequestStatus(), ConfigRequestStatus::Failed);
  EXPECT_EQ(fake.FetchCount(), 3);
}

}  // namespace
}  // namespace services
