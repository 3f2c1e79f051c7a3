#pragma once
// The upgrade drawer: one upgrade per tank (index = tank id), one row each, stored at each
// purchase and again when the application goes to the background or quits; also the developer
// key A (100000 coins).
#include <vector>

#include "engine/Component.hpp"
#include "engine/Engine.hpp"
#include "engine/Ref.hpp"
#include "engine/RunState.hpp"
#include "game/upgrades/Upgrade.hpp"
#include "game/upgrades/UpgradeUI.hpp"

namespace vs {

class ZRUpgrade : public engine::Component {
 public:
  static constexpr int DeveloperCoins = 100000;

  // The run's (engine/RunState.hpp): each engine starts with none.
  static constexpr engine::RunRef<ZRUpgrade> Instance{};

  std::vector<Upgrade*> upgrades;  // assets, one per tank in tank-id order
  engine::TemplateRef upgradeUiTemplate;
  engine::Ref<engine::SceneObject> content;  // parent of the rows
  std::vector<engine::Ref<UpgradeUI>> spawnUI;

  // Builds the rows (on the first frame).
  void Init();
  void UpdateUI();
  // The damage of one shot of that tank before buffs (1 when it has no upgrade).
  int Damage(int idTanks) const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  void SaveAll();
};

}  // namespace vs
