#pragma once
// A tank's gun upgrade: a settings asset (one per tank) whose level and experience live in the
// asset while the game runs and are stored under "VS_Level_" / "VS_Exp_" + name.
//
// assets/resources/NAME.json: {"name": "GunLeft", "Cost": 100, "icons": "Circle"}
// (name required; Cost defaults to 100; icons is one of the code-drawn sprites).
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/Ref.hpp"
#include "engine/ui/Sprite.hpp"

namespace vs {

class UpgradeUI;

class Upgrade {
 public:
  static constexpr std::string_view LevelKeyPrefix = "VS_Level_";
  static constexpr std::string_view ExperienceKeyPrefix = "VS_Exp_";
  static constexpr int ExperiencePerPurchase = 100;

  std::string name;  // the key part this upgrade is stored under
  std::shared_ptr<engine::ui::Sprite> icons;
  int Cost = 100;  // coins per purchase, the same at every level

  // Loads the asset NAME.json once per run (null and an error line when missing or malformed).
  static Upgrade* Load(std::string_view assetName);

  int Level() const { return level; }
  int Experience() const { return experience; }
  // Stores the experience and converts whatever reaches the requirement into levels.
  void SetExperience(int value);
  // 300 at level 0, 600 at level 1, ...
  int GetExperienceNextLevel() const;
  // A shot's damage before buffs.
  int Damage() const { return level + 1; }
  float Progress() const;

  // Loads level and experience from the store and shows them on the row.
  void Init(UpgradeUI& ui);
  void Save() const;
  // One purchase: 100 experience, levels as earned, the row refreshed. Nothing is stored here.
  void LevelUp();

  std::string LevelKey() const;
  std::string ExperienceKey() const;

 private:
  void ApplyLevelRule();

  int level = 0;
  int experience = 0;
  engine::Ref<UpgradeUI> upgradeUI;
};

void from_json(const nlohmann::json& j, Upgrade& u);

}  // namespace vs
