/*
 * Points the engine at a temporary data folder while the object lives. The destructor deletes it
 * with its contents before resetting the engine's setting, so whatever uses it must be finished by
 * then.
 */
#include "bot/ThrowawayDataFolder.hpp"

#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <system_error>
#include <vector>

#include "engine/DataFolder.hpp"
#include "engine/Log.hpp"

namespace bot {

namespace fs = std::filesystem;

ThrowawayDataFolder::ThrowawayDataFolder() {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / "vardo-run-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's, so it needs a writable buffer that ends in a
  // zero.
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
