#pragma once
// One authored level: its objects in spawn order, its factors for hit points and coins, and the
// run-time count of objects dealt with. The record lives in the level database; choosing it
// again resets its run-time fields.
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "game/gameplay/LevelObject.hpp"

namespace vs {

class Level {
 public:
  int factorHeals = 1;
  int factorCoins = 1;
  // Add the player's level number to hit points and coin limits once the authored levels run out.
  bool increaseDifficulty = false;
  std::vector<LevelObject> LevelObjects;
  // The mortar battery: with mortarCount above 0 it rolls in once the object at index
  // mortarAfterObject has come out, and a shell landing by the tanks jams a gun that long.
  int mortarCount = 0;
  int mortarAfterObject = 0;
  float mortarStunSeconds = 0;

  // Objects in the level.
  int DistanceLevel() const { return static_cast<int>(LevelObjects.size()); }

  bool LevelCreate() const { return levelCreate; }
  bool IsCompletedLevel() const { return isCompletedLevel; }
  int CurrentObjectId() const { return currentObjectId; }
  int CountDestroy() const { return countDestroy; }
  // Logs the progress; reaching DistanceLevel completes the level.
  void SetCountDestroy(int count);

  // Resets the run-time fields and makes every object's instance, inactive.
  void InitLevel();
  // The next object to spawn (and advances), or null when all have been handed out.
  LevelObject* GetNextObject();
  // Destroys every instance of the level, spawned or not.
  void ClearLevel();
  // Stops (true) or resumes (false) the level objects' behaviour.
  void PauseLevel(bool state);

 private:
  bool levelCreate = false;
  int currentObjectId = 0;
  int countDestroy = 0;
  bool isCompletedLevel = false;
};

void from_json(const nlohmann::json& j, Level& level);

}  // namespace vs
