#pragma once
// A fresh, empty data folder of the run's own, removed again when it goes: a bot run or a
// replay plays on it, so it never reads or changes the player's progress and always starts
// from the same state.
#include <filesystem>

namespace bot {

class ThrowawayDataFolder {
 public:
  // Makes the folder (a unique name in TMPDIR when that is set, else in /dev/shm where it can
  // be written, else in the system's temporary folder) and makes it the engine's data folder.
  ThrowawayDataFolder();
  ~ThrowawayDataFolder();
  ThrowawayDataFolder(const ThrowawayDataFolder&) = delete;
  ThrowawayDataFolder& operator=(const ThrowawayDataFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace bot
