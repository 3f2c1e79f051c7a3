#include "bot/ThrowawayDataFolder.hpp"

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "engine/DataFolder.hpp"
#include "engine/Log.hpp"

namespace bot {

namespace fs = std::filesystem;

namespace {
// Where the folder goes: the temporary folder the environment names, or else one in memory
// where there is one. Nothing in it outlives the run, so the store's syncs to the disk (dozens
// in ten levels, each a wait on the drive) buy nothing there.
fs::path ThrowawayBase() {
  std::error_code ec;
  const char* named = std::getenv("TMPDIR");
  if (!(named && *named)) {
    fs::path memory = "/dev/shm";
    if (fs::is_directory(memory, ec) && ::access(memory.c_str(), W_OK | X_OK) == 0) return memory;
  }
  fs::path base = fs::temp_directory_path(ec);
  return ec ? fs::path("/tmp") : base;
}
}  // namespace

ThrowawayDataFolder::ThrowawayDataFolder() {
  const fs::path base = ThrowawayBase();
  std::string pattern = (base / "vardo-run-XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data())) {
    path_ = name.data();
  } else {
    // No unique folder: one named after the process still keeps the player's own apart.
    path_ = base / ("vardo-run-" + std::to_string(::getpid()));
    engine::Log::Warning("Data folder: no unique temporary folder; using " + path_.string());
  }
  engine::DataFolder::Set(path_);
}

ThrowawayDataFolder::~ThrowawayDataFolder() {
  std::error_code ec;
  // The error code form keeps a failed removal from throwing out of the destructor.
  fs::remove_all(path_, ec);
  if (ec)
    engine::Log::Warning("Data folder " + path_.string() +
                         " could not be removed: " + ec.message());
  engine::DataFolder::Reset();
}

}  // namespace bot
