#pragma once
// The level database settings asset ("DataBase"): the authored levels in play order.
#include <nlohmann/json_fwd.hpp>
#include <string_view>
#include <vector>

#include "game/gameplay/Level.hpp"

namespace vs {

class LevelDataBase {
 public:
  static constexpr std::string_view AssetName = "DataBase";
  std::vector<Level> levels;
  // Past the last authored level each new level is drawn from this many of the last authored
  // ones, so it keeps their length and pay; 0 (or more than there are) draws from all of them.
  int replayLastLevels = 0;
};

void from_json(const nlohmann::json& j, LevelDataBase& db);

}  // namespace vs
