// The remote configuration's cache file, as a run without a server reads it: whatever the
// file holds, the fetch completes (nothing escapes the service's worker), from the cache
// exactly when the file parses as a configuration and from the defaults otherwise, and the
// file is left as it was.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/Log.hpp"
#include "services/remoteconfig/DesktopRemoteConfig.hpp"
#include "services/remoteconfig/RemoteConfigValues.hpp"

namespace {

namespace fs = std::filesystem;

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "remote configuration cache broken: %s\n", what);
  std::abort();
}

// The cache file, read by the service as a run without a server would.
void CheckCacheFile(const std::string& bytes, bool parses) {
  static const fs::path dir = [] {
    auto d = fs::temp_directory_path() / ("vardo-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(d);
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(fs::temp_directory_path() / ("vardo-fuzz-" + std::to_string(::getpid())), ec);
    });
    return d;
  }();
  const fs::path file = dir / "remote-config.json";
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  std::optional<std::function<void()>> posted;
  std::mutex mutex;
  services::DesktopRemoteConfig::Options options{.cacheFile = file};
  std::optional<services::ConfigResponse> response;
  {
    services::DesktopRemoteConfig service(options, [&](std::function<void()> action) {
      std::lock_guard lock(mutex);
      posted = std::move(action);
    });
    service.fetchCompleted += [&](const services::ConfigResponse& r) { response = r; };
    service.FetchConfigs({}, {});
    for (;;) {
      std::optional<std::function<void()>> action;
      {
        std::lock_guard lock(mutex);
        action.swap(posted);
      }
      if (action) {
        (*action)();
        break;
      }
      std::this_thread::yield();
    }
  }
  Require(response.has_value(), "the fetch did not complete");
  Require((response->requestOrigin == services::ConfigOrigin::Cached) == parses,
          parses ? "a good cache file was not used" : "a bad cache file was used");
  std::ifstream in(file, std::ios::binary);
  Require(std::string(std::istreambuf_iterator<char>(in), {}) == bytes, "the file was changed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Log::Capture quiet;  // a bad file is reported; keep the fuzzer's output clean
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string problem;
  const bool parses = services::RemoteConfigValues::Parse(text, problem).has_value();
  CheckCacheFile(text, parses);
  return 0;
}
