/*
 * Holds a gun upgrade's level and experience between the store, the asset and its drawer row. Init
 * loads both numbers, repairs them and binds the row; LevelUp then changes them in memory and
 * refreshes that row, and Save writes them back. Loading and gaining experience both end in
 * ApplyLevelRule, which turns full requirements into levels.
 */
#include "game/upgrades/Upgrade.hpp"

#include <limits>
#include <nlohmann/json.hpp>

#include "core/TovuLog.hpp"
#include "engine/Engine.hpp"
#include "engine/JsonFields.hpp"
#include "engine/KeyValueStore.hpp"
#include "engine/Resources.hpp"
#include "game/buffs/AssetFields.hpp"
#include "game/upgrades/UpgradeUI.hpp"

namespace vs {

void from_json(const nlohmann::json& j, Upgrade& u) {
  // The name is the key the upgrade is stored under.
  engine::json::Required(j, "name", u.name, engine::json::NonEmpty{});
  engine::json::Optional(j, "Cost", u.Cost, engine::json::AtLeast{0});
  asset_fields::OptionalSprite(j, "icons", u.icons);
}

Upgrade* Upgrade::Load(std::string_view assetName) {
  Upgrade* u = engine::Resources::Load<Upgrade>(assetName);
  if (!u)
    tovu::TovuLog::LogError("Upgrade",
                            "upgrade asset \"" + std::string(assetName) + "\" could not be loaded");
  return u;
}

std::string Upgrade::LevelKey() const { return std::string(LevelKeyPrefix) + name; }
std::string Upgrade::ExperienceKey() const { return std::string(ExperienceKeyPrefix) + name; }

int Upgrade::GetExperienceNextLevel() const {
  // Long arithmetic: a stored level near the int limit must not wrap the requirement.
  long long need = 300LL * level + 300;
  return need > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                : static_cast<int>(need);
}

// The requirement is at least 300 for a level of 0 or more, so this never divides by zero. At
// level 1 with 150 experience it is 150 / 600 = 0.25.
float Upgrade::Progress() const {
  return static_cast<float>(experience) / static_cast<float>(GetExperienceNextLevel());
}

void Upgrade::ApplyLevelRule() {
  // Each level has its own requirement, so a big gain climbs several levels one by one.
  while (level < std::numeric_limits<int>::max() && experience >= GetExperienceNextLevel()) {
    // The requirement is taken before the level rises, as it depends on the level. From level 0
    // with 1000 experience: 1000 - 300 = 700 at level 1, 700 - 600 = 100 at level 2, and 100 is
    // short of 900.
    experience -= GetExperienceNextLevel();
    level += 1;
  }
}

void Upgrade::SetExperience(int value) {
  experience = value;
  ApplyLevelRule();
}

void Upgrade::Init(UpgradeUI& ui) {
  if (engine::KeyValueStore* store = engine::Engine::CurrentStore()) {
    level = store->LoadInt(LevelKey(), 0);
    experience = store->LoadInt(ExperienceKey(), 0);
  } else {
    level = 0;
    experience = 0;
  }
  if (level < 0 || experience < 0) {
    tovu::TovuLog::LogError("Upgrade", "stored \"" + LevelKey() + "\"/\"" + ExperienceKey() +
                                           "\" of " + std::to_string(level) + "/" +
                                           std::to_string(experience) + " is negative; taken as 0");
    // Must come before ApplyLevelRule: a level of -2 has a requirement of -300, and subtracting
    // that would add experience.
    if (level < 0) level = 0;
    if (experience < 0) experience = 0;
  }
  ApplyLevelRule();
  upgradeUI = &ui;
  // Comes last because the row reads the level and experience at once.
  ui.Init(*this);
}

void Upgrade::Save() const {
  engine::KeyValueStore* store = engine::Engine::CurrentStore();
  if (!store) {
    tovu::TovuLog::LogError("Upgrade", "no store: " + name + " not saved");
    return;
  }
  // The two numbers only make sense as a pair, so they are written in one batch.
  engine::KeyValueStore::Batch batch(*store);
  store->SaveInt(ExperienceKey(), experience);
  store->SaveInt(LevelKey(), level);
  batch.Commit();
}

void Upgrade::LevelUp() {
  // The limit is tested before adding, because signed overflow is undefined; a gain past it stops
  // at the largest int.
  experience = experience > std::numeric_limits<int>::max() - ExperiencePerPurchase
                   ? std::numeric_limits<int>::max()
                   : experience + ExperiencePerPurchase;
  ApplyLevelRule();
  if (upgradeUI) upgradeUI->Init(*this);
}

}  // namespace vs
