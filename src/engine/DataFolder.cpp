#include "engine/DataFolder.hpp"

#include <SDL.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

#include "engine/Log.hpp"

namespace engine {
namespace fs = std::filesystem;

namespace {

std::mutex gMutex;
std::optional<fs::path> gFolder;

bool Create(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    Log::Error("Data folder " + dir.string() + " cannot be created: " + ec.message());
    return false;
  }
  return true;
}

std::optional<fs::path> PrefPath() {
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
  std::lock_guard lock(gMutex);
  gFolder = absolute;
}

fs::path DataFolder::Get() {
  std::lock_guard lock(gMutex);
  if (!gFolder) {
    if (auto pref = PrefPath())
      gFolder = *pref;
    else
      gFolder = TempFolder();
  }
  return *gFolder;
}

void DataFolder::Reset() {
  std::lock_guard lock(gMutex);
  gFolder.reset();
}

}  // namespace engine
