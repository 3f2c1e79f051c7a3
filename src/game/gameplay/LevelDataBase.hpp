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
};

void from_json(const nlohmann::json& j, LevelDataBase& db);

}  // namespace vs
