/*
 * Shows one upgrade on its row and carries out its purchase. Init binds the row to the upgrade and
 * copies its values to the widgets; it runs again after a purchase, because Upgrade::LevelUp calls
 * back into it. Upgrades() needs that binding and a live gameplay manager; without either it logs
 * an error and buys nothing.
 */
#include "game/upgrades/UpgradeUI.hpp"

#include <cstdio>
#include <string>

#include "core/TovuLog.hpp"
#include "engine/Engine.hpp"
#include "engine/KeyValueStore.hpp"
#include "game/audio/VSSoundManager.hpp"
#include "game/gameplay/ZRGameManager.hpp"
#include "game/ui/VSLanguage.hpp"
#include "game/upgrades/Upgrade.hpp"

namespace vs {

namespace {

// The list is named by a pointer to member, so callers can choose it before knowing whether a
// sound manager exists; without one the sound is skipped.
void PlayRandom(const VSSoundManager::ClipList VSSoundManager::*list) {
  if (!VSSoundManager::HasInstance()) return;
  VSSoundManager* sound = VSSoundManager::Instance();
  sound->PlayRandomOneShot(sound->*list);
}

}  // namespace

void UpgradeUI::Init(Upgrade& upgrade) {
  // Set first, because GetProgress reads it and would return 0 for an unbound row.
  currentUpgrade = &upgrade;
  const float value = GetProgress();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(value));
  tovu::TovuLog::Log(Owner().Name(), std::string("Progress ") + buf);
  if (progress) progress->fillAmount = value;
  if (levelText)
    levelText->text =
        VSLanguage::Format(VSLanguage::Tr("GUN lvl. {0}"), std::to_string(upgrade.Level()));
  if (experienceText)
    experienceText->text = std::to_string(upgrade.Experience()) + "/" +
                           std::to_string(upgrade.GetExperienceNextLevel());
  if (costText) costText->text = std::to_string(upgrade.Cost);
  if (iconsImage) iconsImage->sprite = upgrade.icons;
}

float UpgradeUI::GetProgress() const { return currentUpgrade ? currentUpgrade->Progress() : 0.0f; }

void UpgradeUI::Upgrades() {
  if (!currentUpgrade) {
    tovu::TovuLog::LogError(Owner().Name(), "upgrade row pressed before it was given an upgrade");
    return;
  }
  if (!ZRGameManager::HasInstance()) {
    tovu::TovuLog::LogError(Owner().Name(), "no gameplay manager: the purchase of " +
                                                currentUpgrade->name + " cannot be paid");
    return;
  }
  ZRGameManager* manager = ZRGameManager::Instance();
  if (manager->HaveCoins(currentUpgrade->Cost)) {
    if (animator) animator->SetTrigger("Up");
    PlayRandom(&VSSoundManager::levelUpClips);
    // Must precede Save, which writes whatever level and experience the asset holds at that
    // moment. It also redraws this row.
    currentUpgrade->LevelUp();
    // The coins paid and the upgrade bought are stored together, at once.
    engine::KeyValueStore::Batch batch(engine::Engine::CurrentStore());
    currentUpgrade->Save();
    manager->SaveDataGame();
    batch.Commit();
  } else {
    // Too few coins: the row only plays its refusal, and neither the upgrade nor the store is
    // touched.
    PlayRandom(&VSSoundManager::failUpClips);
    if (animator) animator->SetTrigger("Feil");
  }
}

}  // namespace vs
