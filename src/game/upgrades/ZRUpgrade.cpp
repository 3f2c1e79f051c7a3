#include "game/upgrades/ZRUpgrade.hpp"

#include <string>

#include "core/TovuLog.hpp"
#include "engine/KeyValueStore.hpp"
#include "engine/SceneObject.hpp"
#include "engine/input/InputSystem.hpp"
#include "game/gameplay/VSDeveloperKeys.hpp"
#include "game/gameplay/ZRGameManager.hpp"

namespace vs {

void ZRUpgrade::Awake() {
  if (Instance && Instance.Get() != this) {
    engine::Destroy(Owner());
    return;
  }
  Instance = this;
}

void ZRUpgrade::Start() {
  // A duplicate that lost in Awake must not build a second set of rows.
  if (Instance.Get() != this) return;
  Init();
}

void ZRUpgrade::OnDestroy() {
  // A duplicate being destroyed must leave the live instance in place.
  if (Instance.Get() == this) Instance = nullptr;
}

void ZRUpgrade::Init() {
  if (upgrades.empty()) {
    tovu::TovuLog::LogError(Owner().Name(), "Upgrades massiv null!!!");
    return;
  }
  // Sized up front with empty references, so a skipped row leaves a gap instead of shifting later
  // rows to the wrong tank.
  spawnUI.assign(upgrades.size(), {});
  for (std::size_t i = 0; i < upgrades.size(); ++i) {
    if (!upgrades[i]) {
      tovu::TovuLog::LogError(Owner().Name(),
                              "upgrade " + std::to_string(i) + " is not set; its row is left out");
      continue;
    }
    engine::SceneObject* row = engine::Engine::Get().Instantiate(
        upgradeUiTemplate, content ? &content->GetTransform() : nullptr);
    UpgradeUI* ui = row ? row->GetComponentInChildren<UpgradeUI>(true) : nullptr;
    if (!ui) {
      tovu::TovuLog::LogError(Owner().Name(), "upgrade row template \"" + upgradeUiTemplate.name +
                                                  "\" is missing or carries no UpgradeUI");
      continue;
    }
    spawnUI[i] = ui;
    // Loads the stored level and experience and fills the row in one call.
    upgrades[i]->Init(*ui);
  }
}

// Redraws the existing rows from the values in memory, without reading the store; gaps left by
// Init are passed over.
void ZRUpgrade::UpdateUI() {
  for (std::size_t i = 0; i < upgrades.size() && i < spawnUI.size(); ++i)
    if (upgrades[i] && spawnUI[i]) spawnUI[i]->Init(*upgrades[i]);
}

int ZRUpgrade::Damage(int idTanks) const {
  // The sign is tested before the cast, since a negative id would become a huge index. With three
  // upgrades, ids 0 to 2 are valid.
  if (idTanks < 0 || static_cast<std::size_t>(idTanks) >= upgrades.size() ||
      !upgrades[static_cast<std::size_t>(idTanks)]) {
    tovu::TovuLog::LogError(Owner().Name(),
                            "no upgrade for tank " + std::to_string(idTanks) + "; damage 1");
    return 1;
  }
  return upgrades[static_cast<std::size_t>(idTanks)]->Damage();
}

void ZRUpgrade::OnApplicationPause(bool paused) {
  if (paused) SaveAll();
}

// A desktop player closes the window rather than sending the game to the background.
void ZRUpgrade::OnApplicationQuit() { SaveAll(); }

void ZRUpgrade::SaveAll() {
  // Gathers the saves of all upgrades into one outer batch, although Save also opens its own.
  engine::KeyValueStore::Batch batch(engine::Engine::CurrentStore());
  for (Upgrade* u : upgrades)
    if (u) u->Save();
  batch.Commit();
}

void ZRUpgrade::Update() {
  engine::InputSystem* input = engine::InputSystem::Current();
  if (input && VSDeveloperKeys::Enabled() && input->GetKeyDown(engine::Key::A) &&
      ZRGameManager::HasInstance()) {
    ZRGameManager::Instance()->AddCoin(DeveloperCoins);
    ZRGameManager::Instance()->SaveDataGame();
  }
}

}  // namespace vs
