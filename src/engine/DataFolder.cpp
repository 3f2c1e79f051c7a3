#include "engine/DataFolder.hpp"

#include <SDL.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

#include "engine/Log.hpp"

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

// An environment variable that holds an absolute path; an empty one counts as unset, and a
// relative one is ignored (it would name a folder under wherever the game was started).
std::optional<fs::path> AbsoluteFromEnvironment(const char* name) {
  const char* value = ::getenv(name);
  if (!value || !*value) return std::nullopt;
  fs::path path = value;
  if (path.is_absolute()) return path;
  Log::Warning(std::string("Data folder: ") + name + " is not an absolute path (\"" + value +
               "\"); ignored");
  return std::nullopt;
}

std::optional<fs::path> PrefPath() {
#if defined(__unix__) && !defined(__APPLE__)
  // SDL takes XDG_DATA_HOME or HOME as they are, so an empty one would put the folder at the
  // root of the file system: the per-user folder is worked out here when either is not usable.
  const char* xdg = ::getenv("XDG_DATA_HOME");
  const char* home = ::getenv("HOME");
  const bool sdlWouldDo = xdg ? xdg[0] == '/' : home && home[0] == '/';
  if (!sdlWouldDo) {
    fs::path base;
    if (auto dataHome = AbsoluteFromEnvironment("XDG_DATA_HOME"))
      base = *dataHome;
    else if (auto homeDir = AbsoluteFromEnvironment("HOME"))
      base = *homeDir / ".local" / "share";
    else {
      Log::Warning("Data folder: no per-user folder (neither XDG_DATA_HOME nor HOME is set)");
      return std::nullopt;
    }
    fs::path dir = base / "Tovu" / "VardoSiege";
    if (!Create(dir)) return std::nullopt;
    return dir;
  }
#endif
  // SDL works this out from the environment; it needs no SDL_Init.
  std::unique_ptr<char, decltype(&SDL_free)> path(SDL_GetPrefPath("Tovu", "VardoSiege"), &SDL_free);
  if (!path) {
    Log::Warning(std::string("Data folder: no per-user folder (") + SDL_GetError() + ")");
    return std::nullopt;
  }
  std::string text = path.get();
  while (text.size() > 1 && text.back() == '/') text.pop_back();  // SDL ends it with a separator
  return fs::path(text);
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
