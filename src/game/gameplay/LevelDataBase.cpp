#include "game/gameplay/LevelDataBase.hpp"

#include <nlohmann/json.hpp>

#include "engine/JsonFields.hpp"

namespace vs {

void from_json(const nlohmann::json& j, LevelDataBase& db) {
  engine::json::Required(j, "levels", db.levels);
}

}  // namespace vs
