#pragma once
// Where the player's files live: the folder given with --data-dir, else the platform's per-user
// folder for the game, else a temporary folder (with a warning). Never the working directory.
#include <filesystem>

namespace engine {

class DataFolder {
 public:
  // Uses dir from now on, creating it if missing.
  static void Set(const std::filesystem::path& dir);
  static std::filesystem::path Get();
  // Forgets the folder set or found (tests).
  static void Reset();
};

}  // namespace engine
