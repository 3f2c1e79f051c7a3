#include "services/remoteconfig/DesktopRemoteConfig.hpp"

#include <cctype>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "engine/AtomicFile.hpp"
#include "engine/DataFolder.hpp"
#include "engine/Log.hpp"
#include "engine/UrlForLog.hpp"
#include "engine/platform/CurrentPlatform.hpp"

namespace services {
namespace fs = std::filesystem;
namespace {

constexpr std::uintmax_t kMaxCacheBytes = 4 * DesktopRemoteConfig::kMaxAnswerBytes;

struct ParsedAddress {
  std::string schemeHostPort;
  std::string path;
};

bool IsHostChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

// Only plain http(s)://host[:port][/path][?query] gets through: the address comes from the
// command line or a settings file and must never reach anything but an HTTP request line.
std::optional<ParsedAddress> ParseAddress(std::string_view text, std::string& problem) {
  // Read as unsigned char so that bytes from 0x80 up compare as large numbers, not negative ones.
  // Refusing control characters also keeps a line break out of the request line.
  for (unsigned char c : text)
    if (c <= 0x20 || c >= 0x7f) {
      problem = "blanks, control and non-ASCII characters must be percent-encoded";
      return std::nullopt;
    }
  auto separator = text.find("://");
  // Without "://" the scheme becomes empty, which keeps substr in range; the test below then
  // refuses the address before separator + 3 is used.
  std::string scheme(text.substr(0, separator == std::string_view::npos ? 0 : separator));
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (separator == std::string_view::npos || (scheme != "http" && scheme != "https")) {
    problem = "only http and https addresses are accepted";
    return std::nullopt;
  }
  std::string_view rest = text.substr(separator + 3);
  // The host part ends at the first of these three, so a query may follow it directly:
  // "host:8080?x=1" splits into "host:8080" and "?x=1".
  auto authorityEnd = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, authorityEnd);
  std::string_view path = authorityEnd == std::string_view::npos ? "" : rest.substr(authorityEnd);
  if (authority.find('@') != std::string_view::npos) {
    problem = "user names and passwords are not accepted in the address";
    return std::nullopt;
  }
  std::string_view host = authority;
  std::string_view port;
  bool hasPort = false;
  if (!authority.empty() && authority.front() == '[') {
    auto close = authority.find(']');
    if (close == std::string_view::npos) {
      problem = "unclosed [ in the host";
      return std::nullopt;
    }
    host = authority.substr(1, close - 1);
    std::string_view after = authority.substr(close + 1);
    if (!after.empty() && after.front() != ':') {
      problem = "unexpected text after the host";
      return std::nullopt;
    }
    // A bare colon counts as a port given, so "[::1]:" goes on to the port check with an empty
    // port and is refused there.
    hasPort = !after.empty();
    if (hasPort) port = after.substr(1);
    for (char c : host)
      if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') {
        problem = "bad character in the IPv6 host";
        return std::nullopt;
      }
  } else if (auto colon = authority.rfind(':'); colon != std::string_view::npos) {
    // Splitting at the last colon means an IPv6 host without brackets keeps colons in its host
    // part, and the host character check refuses it.
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
    hasPort = true;
  }
  if (host.empty()) {
    problem = "no host";
    return std::nullopt;
  }
  // front() is valid here because a host that is not empty implies an authority that is not empty.
  if (authority.front() != '[')
    for (char c : host)
      if (!IsHostChar(c)) {
        problem = "bad character in the host";
        return std::nullopt;
      }
  if (hasPort) {
    int number = 0;
    // Five digits at most keep the number within int: the largest is 99999. "65535" passes, while
    // "70000" is read in full and then fails the range check.
    bool digits = !port.empty() && port.size() <= 5;
    for (char c : port) {
      digits = digits && std::isdigit(static_cast<unsigned char>(c));
      if (digits) number = number * 10 + (c - '0');
    }
    if (!digits || number < 1 || number > 65535) {
      problem = "bad port";
      return std::nullopt;
    }
  }
  path = path.substr(0, path.find('#'));  // the fragment is never sent
  std::string fullPath(path);
  // An HTTP request target must start with a slash, so an empty path becomes "/" and "?x=1"
  // becomes "/?x=1".
  if (fullPath.empty() || fullPath.front() == '?') fullPath.insert(0, "/");
  return ParsedAddress{scheme + "://" + std::string(authority), std::move(fullPath)};
}

}  // namespace

DesktopRemoteConfig::DesktopRemoteConfig(Options options, PostToMainThread postToMainThread)
    : cacheFile_(options.cacheFile.empty() ? engine::DataFolder::Get() / kCacheFileName
                                           : options.cacheFile),
      defaults_(std::move(options.defaults)),
      connectTimeout_(options.connectTimeout),
      readTimeout_(options.readTimeout),
      requestTimeout_(options.requestTimeout),
      postToMainThread_(std::move(postToMainThread)) {
  values_ = defaults_;
  if (!postToMainThread_)
    throw std::invalid_argument("DesktopRemoteConfig needs a way to post to the main thread");
  if (!options.address.empty()) {
    std::string problem;
    auto parsed = ParseAddress(options.address, problem);
    if (parsed && !engine::platform::Http().Accepts(parsed->schemeHostPort))
      problem = "the HTTP client does not take it";
    if (parsed && problem.empty()) {
      address_ = options.address;
      addressForLog_ = engine::UrlForLog(address_);
      schemeHostPort_ = std::move(parsed->schemeHostPort);
      path_ = std::move(parsed->path);
    } else {
      engine::Log::Error("Remote config: address \"" + engine::UrlForLog(options.address) +
                         "\" refused: " + problem + "; working without a server");
    }
  }
  worker_ = engine::platform::Background().Start([this] { WorkerLoop(); });
}

DesktopRemoteConfig::DesktopRemoteConfig(std::string address, PostToMainThread postToMainThread)
    : DesktopRemoteConfig(Options{.address = std::move(address)}, std::move(postToMainThread)) {}

DesktopRemoteConfig::~DesktopRemoteConfig() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stop_.Cancel();  // cuts a request in flight short
  wake_.notify_all();
  worker_.reset();
}

void DesktopRemoteConfig::FetchConfigs(const UserAttributes&, const AppAttributes&) {
  ++inFlight_;
  status_ = ConfigRequestStatus::Pending;
  {
    std::lock_guard lock(mutex_);
    ++requested_;
  }
  if (!worker_) {
    {
      std::lock_guard lock(mutex_);
      --requested_;
    }
    FetchWithoutWaiting();
    return;
  }
  wake_.notify_one();
}

void DesktopRemoteConfig::WorkerLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || requested_ > 0; });
    if (stopping_) return;
    --requested_;
    lock.unlock();
    FetchAndPost();
    lock.lock();
  }
}

void DesktopRemoteConfig::FetchAndPost() {
  Outcome outcome;
  try {
    outcome = Fetch();
  } catch (const std::exception& error) {
    // Fetch answers every failure it knows of itself; this is the last line of defence.
    engine::Log::Error(std::string("Remote config: fetch failed: ") + error.what() +
                       "; using the last good values or the defaults");
    if (lastGood_)
      outcome = Outcome{*lastGood_, {ConfigOrigin::Cached, ConfigRequestStatus::Failed}};
    else
      outcome = Outcome{defaults_, {ConfigOrigin::Default, ConfigRequestStatus::Failed}};
  }
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
  }
  Post(std::move(outcome));
}

void DesktopRemoteConfig::Post(Outcome outcome) {
  try {
    postToMainThread_(
        [alive = std::weak_ptr<const bool>(alive_), this, outcome = std::move(outcome)]() mutable {
          if (alive.expired()) return;  // the service went away before the main thread got here
          Complete(std::move(outcome));
        });
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("Remote config: cannot hand a result to the main thread: ") +
                       error.what());
  }
}

void DesktopRemoteConfig::FetchWithoutWaiting() {
  if (schemeHostPort_.empty()) {
    FetchAndPost();  // nothing to ask: the cache or the defaults, at once
    return;
  }
  engine::platform::Http().SendAsync(Request(), [alive = std::weak_ptr<const bool>(alive_),
                                                 this](const engine::HttpResponse& response) {
    if (alive.expired()) return;  // the service went away while the request was out
    std::optional<RemoteConfigValues> answer;
    try {
      answer = ReadAnswer(response);
    } catch (const std::exception& error) {
      engine::Log::Error("Remote config: the fetch from " + addressForLog_ +
                         " failed: " + error.what());
    }
    Post(Conclude(std::move(answer), true));
  });
}

DesktopRemoteConfig::Outcome DesktopRemoteConfig::Fetch() {
  if (schemeHostPort_.empty()) return Conclude(std::nullopt, false);
  std::optional<RemoteConfigValues> answer;
  try {
    answer = Download();
  } catch (const std::exception& error) {
    engine::Log::Error("Remote config: the fetch from " + addressForLog_ +
                       " failed: " + error.what());
  }
  return Conclude(std::move(answer), true);
}

DesktopRemoteConfig::Outcome DesktopRemoteConfig::Conclude(std::optional<RemoteConfigValues> answer,
                                                           bool asked) {
  if (answer) {
    try {
      WriteCache(*answer);
    } catch (const std::exception& error) {
      engine::Log::Error("Remote config: cannot write the cache file " + cacheFile_.string() +
                         ": " + error.what());
    }
    lastGood_ = *answer;
    cacheRead_ = true;
    return {std::move(*answer), {ConfigOrigin::Remote, ConfigRequestStatus::Success}};
  }
  auto status = asked ? ConfigRequestStatus::Failed : ConfigRequestStatus::Success;
  if (!cacheRead_) {
    cacheRead_ = true;
    try {
      lastGood_ = ReadCache();
    } catch (const std::exception& error) {
      engine::Log::Error("Remote config: the cache file " + cacheFile_.string() +
                         " cannot be read (" + error.what() + "); using the defaults");
    }
  }
  if (lastGood_) return {*lastGood_, {ConfigOrigin::Cached, status}};
  return {defaults_, {ConfigOrigin::Default, status}};
}

engine::HttpRequest DesktopRemoteConfig::Request() {
  engine::HttpRequest request;
  request.origin = schemeHostPort_;
  request.target = path_;
  request.headers = {{"Accept", "application/json"}};
  request.connectTimeout = connectTimeout_;
  request.readTimeout = readTimeout_;
  request.deadline = requestTimeout_;
  request.maxBodyBytes = kMaxAnswerBytes;
  request.cancel = &stop_;
  return request;
}

std::optional<RemoteConfigValues> DesktopRemoteConfig::Download() {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return std::nullopt;
  }
  engine::HttpResponse response = engine::platform::Http().Send(Request());
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return std::nullopt;  // shutting down: nobody is waiting for this answer
  }
  return ReadAnswer(response);
}

std::optional<RemoteConfigValues> DesktopRemoteConfig::ReadAnswer(
    const engine::HttpResponse& response) {
  const int httpStatus = response.status;
  using Failure = engine::HttpResponse::Failure;
  if (response.failure == Failure::TooLarge) {
    engine::Log::Error("Remote config: the answer from " + addressForLog_ + " is larger than " +
                       std::to_string(kMaxAnswerBytes) + " bytes; ignored");
    return std::nullopt;
  }
  if (response.failure == Failure::TimedOut) {
    engine::Log::Warning("Remote config: " + addressForLog_ + " took too long to answer; ignored");
    return std::nullopt;
  }
  if (httpStatus != 0 && httpStatus != 200) {
    engine::Log::Warning("Remote config: " + addressForLog_ + " answered HTTP " +
                         std::to_string(httpStatus) + "; ignored");
    return std::nullopt;
  }
  if (response.failure != Failure::None) {
    engine::Log::Warning("Remote config: no answer from " + addressForLog_ + " (" + response.error +
                         ")");
    return std::nullopt;
  }
  std::string problem;
  auto values = RemoteConfigValues::Parse(response.body, problem);
  if (!values)
    engine::Log::Error("Remote config: the answer from " + addressForLog_ + " is malformed (" +
                       problem + "); ignored");
  return values;
}

void DesktopRemoteConfig::WriteCache(const RemoteConfigValues& values) {
  // A crash leaves the old file or the new one, never half of one.
  std::error_code ec;
  fs::create_directories(cacheFile_.parent_path(), ec);
  // What a server sends may hold private values: the cache is the player's alone.
  if (auto error = engine::WriteFileAtomically(cacheFile_, values.ToDocument(),
                                               engine::FileAccess::OwnerOnly))
    engine::Log::Error("Remote config: cannot write the cache file " + cacheFile_.string() + ": " +
                       *error);
}

std::optional<RemoteConfigValues> DesktopRemoteConfig::ReadCache() {
  std::error_code ec;
  if (!fs::exists(cacheFile_, ec)) return std::nullopt;  // nothing fetched yet on this machine
  auto size = fs::file_size(cacheFile_, ec);
  std::string problem;
  std::string text;
  // ec now holds the outcome of file_size, which clears it on success. The size is checked before
  // reading so that an oversized file is never loaded into memory.
  if (ec) {
    problem = ec.message();
  } else if (size > kMaxCacheBytes) {
    problem = "larger than " + std::to_string(kMaxCacheBytes) + " bytes";
  } else {
    std::ifstream in(cacheFile_, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad() || !in.is_open()) problem = "cannot be read";
  }
  std::optional<RemoteConfigValues> values;
  if (problem.empty()) values = RemoteConfigValues::Parse(text, problem);
  // The file stays where it is: the next good answer replaces it.
  if (!values)
    engine::Log::Error("Remote config: the cache file " + cacheFile_.string() + " is corrupt (" +
                       problem + "); using the defaults");
  return values;
}

// Runs on the main thread through the posted call. The values, count and status are all updated
// before fetchCompleted is invoked, so a listener sees the new state and may start another fetch.
void DesktopRemoteConfig::Complete(Outcome outcome) {
  values_ = std::move(outcome.values);
  --inFlight_;
  // With two requests under way, the first to complete leaves inFlight_ at 1 and the status
  // Pending; the second brings it to 0 and shows its own status.
  status_ = inFlight_ > 0 ? ConfigRequestStatus::Pending : outcome.response.status;
  fetchCompleted.Invoke(outcome.response);
}

}  // namespace services
