#pragma once
// The game's screens: one set of panels in the game scene, switched by a single UI status.
// Setting a status closes every panel, opens the ones of the new status, points the camera
// at the menu or game pose and reports level start and end to analytics.
//
// One per scene, reached through Instance(); a second one logs and destroys itself.
// Transforms the manager moves or parents to (the drawer, its rest points, the damage-number
// parent) are held as their scene objects.
#include <span>
#include <string>

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/SceneObject.hpp"
#include "game/ui/GameplayStatus.hpp"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace vs {

class VSCameraState;

class VSUiManager : public engine::Component {
 public:
  // The live manager, or null.
  static VSUiManager* Instance();

  engine::Ref<VSCameraState> cameraState;

  // Panels and buttons.
  engine::Ref<engine::SceneObject> moneyUI;
  engine::Ref<engine::SceneObject> progressUI;
  engine::Ref<engine::SceneObject> startUI;
  engine::Ref<engine::SceneObject> buttonUpgradeUI;
  engine::Ref<engine::SceneObject> panelUpgradeUI;
  engine::Ref<engine::SceneObject> timerStartUI;
  engine::Ref<engine::SceneObject> panelBuffUI;
  engine::Ref<engine::SceneObject> panelCompletedUI;
  engine::Ref<engine::SceneObject> panelLevelLose;
  engine::Ref<engine::SceneObject> panelPauseLevel;
  engine::Ref<engine::SceneObject> panelSettingsGame;
  engine::Ref<engine::SceneObject> panelBossCompleted;
  engine::Ref<engine::SceneObject> panelBossInfo;
  engine::Ref<engine::SceneObject> panelBossAttack;
  engine::Ref<engine::SceneObject> buttonOpenSettings;
  engine::Ref<engine::SceneObject> tapUpgrade;  // shown when an upgrade is affordable

  // Parent of the damage numbers walls spawn (its transform).
  engine::Ref<engine::SceneObject> contenSpawnUI;

  // Texts.
  engine::Ref<engine::ui::Text> countMoneyFromLosePanel;
  engine::Ref<engine::ui::Text> countMoneyFromWinPanel;
  engine::Ref<engine::ui::Text> coinsUiText;  // written by the gameplay manager
  engine::Ref<engine::ui::Text> textInfoLevelCompleted;
  // Why the level was lost, and the stars and multiplier of a won boss fight (optional).
  engine::Ref<engine::ui::Text> loseReasonText;
  engine::Ref<engine::ui::Text> starsText;
  engine::Ref<engine::ui::Text> multiplierText;
  // The lose panel's hint to buy an upgrade, shown when one is affordable (optional).
  engine::Ref<engine::SceneObject> loseUpgradeHint;

  // Boss battle gauges (filled images), written by the boss battle.
  engine::Ref<engine::ui::Image> healsPlayerBossBattle;
  engine::Ref<engine::ui::Image> healsBossBossBattle;
  engine::Ref<engine::ui::Image> energyBossBattle;

  // Upgrade drawer: the moving content, its two rest positions, and the arrow flipped to show
  // which way it goes.
  engine::Ref<engine::SceneObject> contentUpgrade;
  engine::Ref<engine::SceneObject> pointEnabledUpgrade;
  engine::Ref<engine::SceneObject> pointDisableUpgrade;
  engine::Ref<engine::ui::Image> buttonUpgradeArrow;

  GameplayStatus currentStatus = GameplayStatus::Loading;

  void SetGameState(GameplayStatus newStatus);
  // Every panel but the upgrade drawer's, which slides away instead.
  void CloseAllPanel();

  // Opens again what the current status shows, after something closed it for a while (a
  // tutorial card); unlike SetGameState it reports nothing to analytics.
  void ReopenPanels();
  // Play has settled: the level is being played, unpaused, with its panels up and the camera
  // at the game pose. A tutorial card waits for this.
  bool PlaySettled() const;

  // The coin counter's text: the whole number while it fits, the short form ("123k") above.
  static std::string CoinCounterText(int coins);
  static constexpr int CoinCounterFullDigitsBelow = 100000;
  // Stars of a won level for the boss fight's multiplier: 1 below x2.0, 2 below x3.5, else 3.
  static int StarsForMultiplier(float multiplier);
  // "×3.2": the multiplier to one decimal, as the bar prints it.
  static std::string MultiplierText(float multiplier);
  // A won duel: the mean of its strikes' multipliers (its stars), and "×5  ×3  ×1".
  static float MeanStrikeMultiplier(std::span<const int> strikes);
  static std::string StrikesText(std::span<const int> strikes);

  // Button handlers.
  void OpenUpgrade();
  void OpenPanelSettings(bool hide);
  void OpenPanelSocial(bool hide);

  // The tanks shown in the menu (authored).
  void SetTanksMenu(engine::SceneObject* menu) { tanksMenu = menu; }
  engine::SceneObject* TanksMenu() const { return tanksMenu.Get(); }

  // "level00" followed by the level in decimal, as analytics names levels (7 -> "level007").
  static std::string AnalyticsLevelName(int level);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  // Losing the window's focus, or being minimised, pauses a level in play and shows the pause
  // panel; it waits there for the player.
  void OnApplicationPause(bool paused) override;

 private:
  using PanelField = engine::Ref<engine::SceneObject> VSUiManager::*;
  // The panels each status opens, after every panel was closed.
  static std::span<const PanelField> PanelsOf(GameplayStatus status);

  engine::Ref<engine::SceneObject> tanksMenu;
  // The level in play has had its start reported: play is entered twice as a level begins
  // (its generation, then its first frame) and again on every resume, yet analytics hears of
  // each level once. A finish, or going back to the lobby, ends the level.
  bool levelStartReported = false;
};

}  // namespace vs
