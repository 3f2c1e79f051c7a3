#pragma once
// One authored entry of a level: what to spawn, on which lane, in which lane colour, and the
// pause before the next one. CurrentObject is its instance for the current play of the level.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "engine/Engine.hpp"
#include "engine/Ref.hpp"
#include "engine/SceneObject.hpp"
#include "game/gameplay/GameplayTypes.hpp"

namespace vs {

class LevelObject {
 public:
  enum class TypeObject : std::int32_t { Enemy = 0, Buff = 1, Money = 2 };

  engine::TemplateRef ObjectTemplate;
  TypeObject Type = TypeObject::Enemy;
  float TimeSpawn = 0.4f;  // game seconds after this object spawns, before the next
  int IdRoad = 0;          // lane 0, 1 or 2
  VSColor colorRoad = VSColor::Blue;

  engine::SceneObject* CurrentObject() const { return currentObject.Get(); }
  void SetCurrentObject(engine::SceneObject* o) { currentObject = o; }

  // Makes the instance for this play of the level, inactive.
  void Init();

 private:
  engine::Ref<engine::SceneObject> currentObject;
};

std::string_view ToString(LevelObject::TypeObject type);

void from_json(const nlohmann::json& j, LevelObject& o);

}  // namespace vs
