#pragma once
// Hands out the level for the player's level number: the authored levels in order, then a
// random pick among the last of them (the database's replayLastLevels; all when unset). It
// holds the database's own records, not copies.
#include <vector>

#include "core/TovuSingleton.hpp"
#include "game/gameplay/Level.hpp"

namespace vs {

class VSLevelConstruct : public tovu::TovuSingleton<VSLevelConstruct> {
 public:
  // The database's levels (owned by the asset, which is kept for the run).
  std::vector<Level*> levelObjects;
  // How many of the last authored levels the draw past them picks from (0: all).
  int replayLastLevels = 0;

  // Logs the registration; the composition root adds the last-priority initialiser
  // (InstantiateSingleton(true)) to the loader.
  static void SubsystemRegistration();
  // What the loader's last-priority list runs.
  static void Initialize();

  // Chooses and builds the level; std::out_of_range when there are no levels.
  Level* InitLevel(int idLevel);
  int LevelCount() const { return static_cast<int>(levelObjects.size()); }
  // The first index the draw past the authored levels may pick.
  int FirstReplayedLevel() const;

  // Loads the database (done on the first frame; callable earlier, e.g. by tests).
  void LoadDataBase();

  void Start() override;

 private:
  bool loaded_ = false;
};

}  // namespace vs
