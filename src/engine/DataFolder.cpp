#include "engine/DataFolder.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

#include "engine/Log.hpp"
#include "engine/platform/CurrentPlatform.hpp"

namespace engine {
namespace fs = std::filesystem;

namespace {

std::mutex gDataFolderMutex;
std::optional<fs::path> gFolder;

// Makes the folder and any missing parent, each one open to the player alone.
bool Create(const fs::path& dir) {
  std::error_code ec;
  fs::path built;
  for (const auto& part : dir) {
    built /= part;
    if (fs::is_directory(built, ec)) continue;
    if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST) {
      Log::Error("Data folder " + dir.string() +
                 " cannot be created: " + std::generic_category().message(errno));
      return false;
    }
  }
  if (fs::is_directory(dir, ec)) return true;
  Log::Error("Data folder " + dir.string() + " cannot be created: a file is in the way");
  return false;
}

// The platform's per-user folder for the game, made if it is missing.
std::optional<fs::path> PrefPath() {
  std::optional<fs::path> dir = platform::Shell().PreferencesFolder("Tovu", "VardoSiege");
  if (!dir || !Create(*dir)) return std::nullopt;
  return dir;
}

fs::path TempFolder() {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  fs::path dir = base / "VardoSiege";
  Create(dir);
  Log::Warning("Data folder: using the temporary folder " + dir.string() +
               "; progress may not be kept");
  return dir;
}

}  // namespace

void DataFolder::Set(const fs::path& dir) {
  std::error_code ec;
  fs::path absolute = fs::absolute(dir, ec);
  if (ec) absolute = dir;
  Create(absolute);  // a folder that cannot be made is reported; the store then says what it does
  std::lock_guard lock(gDataFolderMutex);
  gFolder = absolute;
}

fs::path DataFolder::Get() {
  std::lock_guard lock(gDataFolderMutex);
  if (!gFolder) {
    if (auto pref = PrefPath())
      gFolder = *pref;
    else
      gFolder = TempFolder();
  }
  return *gFolder;
}

void DataFolder::Reset() {
  std::lock_guard lock(gDataFolderMutex);
  gFolder.reset();
}

}  // namespace engine
