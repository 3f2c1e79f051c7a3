#include "engine/AssetFolder.hpp"

#include <cstdlib>
#include <mutex>
#include <system_error>

#include "engine/Resources.hpp"
#include "engine/platform/CurrentPlatform.hpp"

namespace engine {
namespace fs = std::filesystem;

namespace {

struct AssetFolderState {
  std::mutex mutex;
  std::optional<fs::path> folder;
};

AssetFolderState& TheAssetFolder() {
  static AssetFolderState state;
  return state;
}

}  // namespace

std::vector<AssetFolder::Place> AssetFolder::Candidates(const fs::path& given,
                                                        const char* environment,
                                                        const fs::path& executableFolder) {
  if (!given.empty()) return {{given, "--assets"}};
  if (environment && *environment) return {{fs::path(environment), kEnvironmentVariable}};
  std::vector<Place> places;
  if (!executableFolder.empty()) {
    // With the executable in /opt/game/bin/, this gives /opt/game/bin/assets and then
    // /opt/game/share/vardo-siege; the ".." is folded textually, without consulting the disk.
    places.push_back(
        {(executableFolder / kBesideExecutable).lexically_normal(), "beside the executable"});
    places.push_back(
        {(executableFolder / ".." / kInstalledFolder).lexically_normal(), "installed"});
  }
  return places;
}

std::vector<AssetFolder::Place> AssetFolder::Candidates(const fs::path& given) {
  return Candidates(given, std::getenv(kEnvironmentVariable), ExecutableFolder());
}

bool AssetFolder::Holds(const fs::path& folder) {
  std::error_code ec;
  // The error_code overload makes a missing or unreadable path count as "no" instead of throwing.
  return fs::is_directory(folder / "resources", ec);
}

std::optional<fs::path> AssetFolder::Locate(const std::vector<Place>& places, std::string& error) {
  for (const Place& place : places)
    if (Holds(place.folder)) return place.folder;
  error = "The game's assets were not found: no folder holding resources/ at ";
  if (places.empty()) error += "any place (the executable's folder is unknown)";
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (i > 0) error += ", ";
    error += places[i].folder.string() + " (" + places[i].source + ")";
  }
  error += std::string("; name the folder with --assets DIR or ") + kEnvironmentVariable;
  return std::nullopt;
}

const fs::path& AssetFolder::Current() {
  auto& state = TheAssetFolder();
  std::lock_guard lock(state.mutex);
  // The fallback is cached as well, so a folder that appears later goes unnoticed until Use is
  // called.
  if (!state.folder) {
    const std::vector<Place> places = Candidates({});
    std::string error;
    std::optional<fs::path> found = Locate(places, error);
    state.folder = found             ? *found
                   : !places.empty() ? places.front().folder
                                     : fs::path(kBesideExecutable);
  }
  return *state.folder;
}

// The inner scope releases the mutex before Resources is called, so the lock is never held across
// that call.
void AssetFolder::Use(const fs::path& folder) {
  {
    auto& state = TheAssetFolder();
    std::lock_guard lock(state.mutex);
    state.folder = folder;
  }
  Resources::SetRoot(folder / "resources");
}

fs::path AssetFolder::ExecutableFolder() { return platform::Shell().BaseFolder(); }

}  // namespace engine
