#pragma once
// A buff as authored: one settings asset per kind and strength, loaded by name. Everything in
// force is a private copy, so count-downs never touch the authored asset.
//
// assets/resources/NAME.json:
//   {"ID": 2, "lifeTime": 10, "MultiplierValue": 5, "TypeBuff": "SpeedFire",
//    "TypeUseBuff": "Passive", "color": [1, 0.6, 0.1], "icons": "Star", "_maxTime": 0}
// TypeBuff and TypeUseBuff by name or number; MultiplierValue and TypeBuff are required.
// "name" may be given; otherwise Load names the asset after its file.
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/render/Material.hpp"
#include "engine/ui/Sprite.hpp"
#include "game/buffs/VSMyBuff.hpp"

namespace vs {

class VSBuff {
 public:
  std::string name;  // the asset's name, shown in log lines
  std::int32_t ID = 0;
  float lifeTime = 5;  // seconds left
  float MultiplierValue = 0;
  VSMyBuff::TypeBuff TypeBuff = VSMyBuff::TypeBuff::SpeedFire;
  VSMyBuff::TypeUseBuff TypeUseBuff = VSMyBuff::TypeUseBuff::Active;
  std::shared_ptr<engine::Material> color;    // given to the mesh of a floating pick-up
  std::shared_ptr<engine::ui::Sprite> icons;  // the cell's icon

  // Loads the asset NAME.json once per run (null and an error line when missing or malformed).
  static VSBuff* Load(std::string_view assetName);

  float LifeTime() const { return lifeTime; }
  // Reaching 0 or less takes the buff out of force.
  void SetLifeTime(float value);
  float maxTime() const { return _maxTime; }
  // Adds to the full span (it never replaces) and refills the life to the new span.
  void SetMaxTime(float value);

  // The full span becomes life + authored span, and the life is refilled to it.
  void Init();
  // One second of count-down.
  void Run();

 private:
  friend void from_json(const nlohmann::json& j, VSBuff& b);
  float _maxTime = 0;
};

void from_json(const nlohmann::json& j, VSBuff& b);

}  // namespace vs
