#include "game/gameplay/LevelDataBase.hpp"

#include <nlohmann/json.hpp>

#include "engine/JsonFields.hpp"

namespace vs {

void from_json(const nlohmann::json& j, LevelDataBase& db) {
  // Level generation needs at least one level to play or pick from.
  engine::json::Required(j, "levels", db.levels, engine::json::NonEmpty{});
  engine::json::Optional(j, "replayLastLevels", db.replayLastLevels, engine::json::AtLeast{0});
}

}  // namespace vs
