/*
 * Runs one play of a level over its authored records. InitLevel builds the instances and resets
 * the counters, GetNextObject then hands the entries out in order, and SetCountDestroy raises the
 * completed flag. ClearLevel and PauseLevel reach the instances through each entry's
 * CurrentObject.
 */
#include "game/gameplay/Level.hpp"

#include <nlohmann/json.hpp>
#include <string>

#include "core/TovuLog.hpp"
#include "engine/JsonFields.hpp"
#include "game/walls/Essence.hpp"

namespace vs {

namespace {
constexpr std::string_view kLevelTag = "Level Manager";
}

void Level::SetCountDestroy(int count) {
  countDestroy = count;
  tovu::TovuLog::Log(kLevelTag, std::to_string(count) + "/" + std::to_string(DistanceLevel()));
  // Only ever raises the flag: with 5 objects, 4 leaves it alone and 5 sets it, but a later lower
  // count does not take it back.
  if (count >= DistanceLevel()) {
    tovu::TovuLog::Log(kLevelTag, "Level Completed!");
    isCompletedLevel = true;
  }
}

void Level::InitLevel() {
  levelCreate = false;
  currentObjectId = 0;
  SetCountDestroy(0);
  // Must follow SetCountDestroy(0), which marks a level without objects as completed because 0 >=
  // 0.
  isCompletedLevel = false;
  for (auto& o : LevelObjects) o.Init();
  levelCreate = true;
}

LevelObject* Level::GetNextObject() {
  if (currentObjectId < 0 || currentObjectId >= DistanceLevel()) return nullptr;
  // Points into the vector, so it holds only while LevelObjects is not resized. With 3 objects the
  // calls give entries 0, 1 and 2, then null.
  return &LevelObjects[static_cast<std::size_t>(currentObjectId++)];
}

void Level::ClearLevel() {
  for (auto& o : LevelObjects) {
    if (auto* instance = o.CurrentObject()) engine::Destroy(*instance);
    o.SetCurrentObject(nullptr);
  }
}

void Level::PauseLevel(bool state) {
  for (auto& o : LevelObjects) {
    auto* instance = o.CurrentObject();
    if (!instance) continue;
    for (auto* essence : instance->GetComponents<Essence>()) essence->SetEnabled(!state);
  }
}

void from_json(const nlohmann::json& j, Level& level) {
  namespace ej = engine::json;
  // A wall needs hit points to stand; a level without objects would be won before it starts.
  ej::Optional(j, "factorHeals", level.factorHeals, ej::Above{0});
  ej::Optional(j, "factorCoins", level.factorCoins, ej::AtLeast{0});
  ej::Optional(j, "increaseDifficulty", level.increaseDifficulty);
  ej::Required(j, "LevelObjects", level.LevelObjects, ej::NonEmpty{});
  ej::Optional(j, "mortarCount", level.mortarCount, ej::AtLeast{0});
  ej::Optional(j, "mortarAfterObject", level.mortarAfterObject, ej::AtLeast{0});
  // Needs LevelObjects read first, since it compares with their count: with 4 objects, 3 passes
  // and 4 throws. It applies even when mortarCount is 0.
  if (level.mortarAfterObject >= level.DistanceLevel())
    throw ej::FieldError("mortarAfterObject", "object " + std::to_string(level.mortarAfterObject) +
                                                  " past the level's last object (" +
                                                  std::to_string(level.DistanceLevel() - 1) + ")");
  ej::Optional(j, "mortarStunSeconds", level.mortarStunSeconds, ej::AtLeast{0.0f});
}

}  // namespace vs
