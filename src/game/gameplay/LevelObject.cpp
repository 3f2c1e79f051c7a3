#include "game/gameplay/LevelObject.hpp"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/EnumNames.hpp"
#include "engine/JsonFields.hpp"
#include "game/gameplay/GameplayJson.hpp"

// The names of the enumerations this file names.
template <>
struct engine::EnumNames<vs::LevelObject::TypeObject> {
  static constexpr std::string_view type = "TypeObject";
  static constexpr engine::EnumName<vs::LevelObject::TypeObject> entries[] = {
      {vs::LevelObject::TypeObject::Enemy, "Enemy"},
      {vs::LevelObject::TypeObject::Buff, "Buff"},
      {vs::LevelObject::TypeObject::Money, "Money"},
  };
};

namespace vs {

std::string_view ToString(LevelObject::TypeObject type) { return engine::NameOf(type); }

void LevelObject::Init() {
  engine::SceneObject* o = engine::Engine::Get().Instantiate(ObjectTemplate);
  // Stored before the null check, so a failed instantiation also replaces the reference left from
  // an earlier play.
  currentObject = o;
  if (o) o->SetActive(false);
}

void from_json(const nlohmann::json& j, LevelObject& o) {
  using engine::json::FieldError;
  json::TemplateField(j, "ObjectTemplate", o.ObjectTemplate, true);
  json::Field(j, "Type", o.Type, false, [](const nlohmann::json& v, LevelObject::TypeObject& out) {
    if (v.is_string()) {
      const auto& s = v.get_ref<const std::string&>();
      for (auto t : {LevelObject::TypeObject::Enemy, LevelObject::TypeObject::Buff,
                     LevelObject::TypeObject::Money})
        if (s == ToString(t)) {
          out = t;
          return;
        }
      throw FieldError("", "unknown object type '" + s + "' (Enemy, Buff or Money)");
    }
    std::int32_t raw = 0;
    engine::json::Read(v, raw);
    // Checked before the cast, so 2 becomes Money and 3 throws instead of becoming an unnamed
    // enumerator.
    if (raw < 0 || raw > 2)
      throw FieldError("", "object type " + std::to_string(raw) + " out of range (0 to 2)");
    out = static_cast<LevelObject::TypeObject>(raw);
  });
  engine::json::Optional(j, "TimeSpawn", o.TimeSpawn, engine::json::AtLeast{0.0f});
  // The range test runs only when Optional reports true; the default lane 0 needs none.
  if (engine::json::Optional(j, "IdRoad", o.IdRoad) && (o.IdRoad < 0 || o.IdRoad >= kLaneCount))
    throw FieldError("IdRoad", "lane " + std::to_string(o.IdRoad) + " out of range (0 to 2)");
  json::ColorField(j, "colorRoad", o.colorRoad, false);
}

}  // namespace vs
