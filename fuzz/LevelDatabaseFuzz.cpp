// Bytes as the level database asset ("DataBase"). It either fails with a field error or gives
// levels the game can play: at least one, each with objects, sane factors and pauses, lanes and
// colours, handed out one by one until the level counts itself complete.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/JsonFields.hpp"
#include "engine/Log.hpp"
#include "game/gameplay/GameplayTypes.hpp"
#include "game/gameplay/LevelDataBase.hpp"

namespace {

void Require(bool rule) {
  if (!rule) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Log::Capture quiet(false);
  const nlohmann::json document = nlohmann::json::parse(data, data + size, nullptr,
                                                        /*allow_exceptions=*/false,
                                                        /*ignore_comments=*/true);
  if (document.is_discarded()) return 0;
  vs::LevelDataBase db;
  try {
    engine::json::Read(document, db);
  } catch (const engine::json::FieldError& e) {
    Require(e.what()[0] != '\0');
    return 0;
  }
  Require(!db.levels.empty());
  for (vs::Level& level : db.levels) {
    Require(level.factorHeals > 0 && level.factorCoins >= 0);
    Require(level.DistanceLevel() > 0);
    int handedOut = 0;
    while (vs::LevelObject* o = level.GetNextObject()) {
      Require(!o->ObjectTemplate.name.empty());
      Require(std::isfinite(o->TimeSpawn) && o->TimeSpawn >= 0);
      Require(o->IdRoad >= 0 && o->IdRoad <= 2);
      Require(vs::IsValidColor(o->colorRoad));
      ++handedOut;
    }
    Require(handedOut == level.DistanceLevel());
    Require(!level.IsCompletedLevel());
    level.SetCountDestroy(handedOut);
    Require(level.IsCompletedLevel());
  }
  return 0;
}
