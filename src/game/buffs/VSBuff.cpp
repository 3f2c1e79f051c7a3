/*
 * Reads buff assets from JSON and carries a buff's life from its first full span to its end. Init,
 * SetMaxTime and Run all change the life through SetLifeTime, which asks VSMyBuff to remove the
 * buff once nothing is left. VSMyBuff drives these calls: Init on a fresh copy, SetMaxTime when
 * the same kind is granted again, Run from its count-down.
 */
#include "game/buffs/VSBuff.hpp"

#include <array>
#include <nlohmann/json.hpp>
#include <string>

#include "core/TovuLog.hpp"
#include "engine/JsonFields.hpp"
#include "engine/Resources.hpp"
#include "game/buffs/AssetFields.hpp"

namespace vs {

namespace {

// Kinds are authored by number or by name; anything else names the field and the value.
template <class E, std::size_t N>
void ReadKind(const nlohmann::json& j, std::string_view field, E& out,
              const std::array<std::string_view, N>& names, bool required) {
  nlohmann::json value;
  if (!engine::json::Optional(j, field, value)) {
    if (required) throw engine::json::FieldError(std::string(field), "missing");
    return;
  }
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    for (std::size_t i = 0; i < N; ++i)
      if (names[i] == text) {
        // The position in names becomes the enum value, so each list must follow the enum's order
        // from 0: "TimeDilation" at index 2 becomes TypeBuff 2.
        out = static_cast<E>(i);
        return;
      }
    throw engine::json::FieldError(std::string(field), "unknown value \"" + text + "\"");
  }
  std::int32_t raw = 0;
  try {
    engine::json::Read(value, raw);
  } catch (const engine::json::FieldError& e) {
    throw e.Within(field);
  }
  // Checked before the cast, since a cast would accept a number that has no enumerator.
  if (raw < 0 || raw >= static_cast<std::int32_t>(N))
    throw engine::json::FieldError(
        std::string(field),
        "value " + std::to_string(raw) + " out of range (0 to " + std::to_string(N - 1) + ")");
  out = static_cast<E>(raw);
}

}  // namespace

void from_json(const nlohmann::json& j, VSBuff& b) {
  using engine::json::AtLeast;
  using engine::json::Optional;
  using engine::json::Required;
  Optional(j, "name", b.name);
  Optional(j, "ID", b.ID);
  // A buff that lasts no time would leave as it arrives; a negative bonus would be a penalty.
  Optional(j, "lifeTime", b.lifeTime, engine::json::Above{0.0f});
  Required(j, "MultiplierValue", b.MultiplierValue, AtLeast{0.0f});
  ReadKind(j, "TypeBuff", b.TypeBuff,
           std::array<std::string_view, 4>{"SpeedFire", "BustDamage", "TimeDilation", "StarKiller"},
           true);
  ReadKind(j, "TypeUseBuff", b.TypeUseBuff, std::array<std::string_view, 2>{"Active", "Passive"},
           false);
  asset_fields::OptionalMaterial(j, "color", b.color);
  asset_fields::OptionalSprite(j, "icons", b.icons);
  Optional(j, "_maxTime", b._maxTime, AtLeast{0.0f});
}

VSBuff* VSBuff::Load(std::string_view assetName) {
  VSBuff* b = engine::Resources::Load<VSBuff>(assetName);
  if (!b) {
    tovu::TovuLog::LogError("VSBuff",
                            "buff asset \"" + std::string(assetName) + "\" could not be loaded");
    return nullptr;
  }
  if (b->name.empty()) b->name = std::string(assetName);
  return b;
}

void VSBuff::SetLifeTime(float value) {
  lifeTime = value;
  // Last thing done here: removal may free this copy once nothing else holds it.
  if (value <= 0 && VSMyBuff::Instance) VSMyBuff::Instance->RemoveBuff(*this);
}

void VSBuff::SetMaxTime(float value) {
  // AddBuff passes the old span plus the new life: with a span of 10 and a new life of 5 it passes
  // 15, and the span becomes 25.
  _maxTime += value;
  SetLifeTime(_maxTime);
}

void VSBuff::Init() {
  // Meant to run once per copy: life 10 and span 0 give 10 of 10, but a second call would give 20.
  _maxTime = lifeTime + _maxTime;
  SetLifeTime(_maxTime);
}

void VSBuff::Run() { SetLifeTime(lifeTime - 1); }

}  // namespace vs
