#include "game/ui/VSUiManager.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <span>
#include <string>

#include "analytics/TovuAnalytics.hpp"
#include "core/TovuLog.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Math.hpp"
#include "engine/RunState.hpp"
#include "engine/Time.hpp"
#include "engine/Transform.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/boss/ZRBossBattle.hpp"
#include "game/boss/ZRBossValue.hpp"
#include "game/camera/VSCameraState.hpp"
#include "game/gameplay/ZRGameManager.hpp"
#include "game/gameplay/ZRGameManagerSO.hpp"
#include "game/ui/VSLanguage.hpp"
#include "game/upgrades/Upgrade.hpp"
#include "game/upgrades/VSFormatNum.hpp"
#include "game/upgrades/ZRUpgrade.hpp"
#include "game/winscene/VSWinScene.hpp"

namespace vs {

namespace {

// The run's manager (engine/RunState.hpp).
constexpr engine::RunRef<VSUiManager> sInstance{};

using Panel = engine::Ref<engine::SceneObject> VSUiManager::*;

void SetActive(const engine::Ref<engine::SceneObject>& panel, bool active) {
  if (panel) panel->SetActive(active);
}

// Filled stars for the earned ones, hollow for the rest.
std::string StarsLine(int stars) {
  std::string line;
  for (int i = 0; i < 3; ++i) {
    if (i > 0) line += ' ';
    line += i < stars ? "\u2605" : "\u2606";
  }
  return line;
}

int CurrentLevel() {
  const ZRGameManager* manager = ZRGameManager::ExistingInstance();
  return manager ? manager->Level() : 0;
}

// The level being played as the player knows it ("LEVEL 1" for the first): the levels won so
// far and one. A won level has already been counted when its panel opens, so its number is the
// manager's level itself.
int PlayedLevel() { return CurrentLevel() + 1; }

// What the level paid so far (the boss bonus included once the caller has added it).
int CollectedCoins() {
  const ZRGameManager* manager = ZRGameManager::ExistingInstance();
  return manager ? manager->CountCoinsFromLevel() : 0;
}

// The reason the lose panel gives: the boss fight runs while the manager is still in its Win
// state, a wall reaching the tanks puts it in Lose.
std::string LoseReason() {
  if (const VSWinScene* duel = VSWinScene::Instance.Get(); duel && duel->IsLost())
    return VSLanguage::Tr("The strike timer ran out");
  const ZRGameManager* manager = ZRGameManager::ExistingInstance();
  if (manager && manager->CurrentGameplayState() == GameplayState::Win)
    return VSLanguage::Tr("The boss won the fight");
  return VSLanguage::Tr("A wall reached the tanks");
}

// The duel just won, if the level that was won ended in one: its strikes are what it paid.
const VSWinScene* WonDuel() {
  const VSWinScene* duel = VSWinScene::Instance.Get();
  return duel && VSWinScene::IsDuelLevel(CurrentLevel() - 1) ? duel : nullptr;
}

float BossMultiplier() {
  const ZRBossBattle* battle = ZRBossBattle::Instance.Get();
  return battle && battle->bossValue ? battle->bossValue->ScoreLevel : 0.0f;
}

int CurrentCoins() {
  const ZRGameManager* manager = ZRGameManager::ExistingInstance();
  return manager ? manager->Coins() : 0;
}

// The player has the coins for at least one upgrade step (the drawer's costs, else the usual).
bool UpgradeAffordable() {
  const int coins = CurrentCoins();
  if (const ZRUpgrade* upgrades = ZRUpgrade::Instance.Get()) {
    for (const Upgrade* u : upgrades->upgrades)
      if (u && coins >= u->Cost) return true;
    return false;
  }
  return coins >= ZRGameManager::UpgradeHintCoins;
}

}  // namespace

VSUiManager* VSUiManager::Instance() { return sInstance.Get(); }

std::string VSUiManager::AnalyticsLevelName(int level) { return "level00" + std::to_string(level); }

void VSUiManager::Awake() {
  if (!sInstance) {
    sInstance = this;
    return;
  }
  if (sInstance == this) return;
  engine::Log::Info("Instance already exists, destroying object!");
  engine::Destroy(*this);
}

void VSUiManager::OnDestroy() {
  if (sInstance == this) sInstance = nullptr;
}

void VSUiManager::SetGameState(GameplayStatus newStatus) {
  // An unknown status throws here, before anything changed.
  const std::string_view statusName = GameplayStatusName(newStatus);
  currentStatus = newStatus;
  tovu::TovuLog::Log(Owner().Name(), "Set Ui State " + std::string(statusName));

  CloseAllPanel();

  for (Panel p : PanelsOf(newStatus)) SetActive(this->*p, true);
  auto cameraTo = [this](bool menu) {
    if (!cameraState) return;
    cameraState->current = menu ? cameraState->posMenu : cameraState->posGame;
  };

  switch (newStatus) {
    case GameplayStatus::Loading:
    case GameplayStatus::PlayOnPause:
    case GameplayStatus::SettingGame:
    case GameplayStatus::SocialPanel:
    case GameplayStatus::Reward:
      break;
    case GameplayStatus::MainMenu:
      cameraTo(true);
      levelStartReported = false;  // a level left for the lobby is over
      break;
    case GameplayStatus::TimerReady:
      cameraTo(false);
      break;
    case GameplayStatus::Gameplay:
      cameraTo(false);
      // Once a level: not again when its first frame or a resume opens play once more.
      if (!levelStartReported) {
        tovu::TovuAnalytics::OnGameStarted(AnalyticsLevelName(PlayedLevel()));
        levelStartReported = true;
      }
      break;
    case GameplayStatus::LevelCompleted: {
      const int level = CurrentLevel();
      const int collected = CollectedCoins();
      if (textInfoLevelCompleted)
        textInfoLevelCompleted->text =
            VSLanguage::Format(VSLanguage::Tr("Level {0} \n COMPLETED"), std::to_string(level));
      // Without a boss fight in the scene the level is simply won: three stars, no multiplier.
      // A duel shows the multiplier of each strike and the stars their mean earns.
      const VSWinScene* duel = WonDuel();
      const bool fought = duel || (ZRBossBattle::Instance && ZRBossBattle::Instance->bossValue);
      const float multiplier =
          duel ? MeanStrikeMultiplier(duel->StrikeMultipliers()) : BossMultiplier();
      if (starsText) starsText->text = StarsLine(fought ? StarsForMultiplier(multiplier) : 3);
      if (multiplierText) {
        multiplierText->text =
            duel ? StrikesText(duel->StrikeMultipliers()) : MultiplierText(multiplier);
        multiplierText->Owner().SetActive(fought);
      }
      tovu::TovuAnalytics::OnGameFinished(AnalyticsLevelName(level), true,
                                          static_cast<float>(collected));
      levelStartReported = false;
      if (countMoneyFromWinPanel)
        countMoneyFromWinPanel->text = "x" + VSFormatNum::Format(collected);
      break;
    }
    case GameplayStatus::LevelLose: {
      if (loseReasonText) loseReasonText->text = LoseReason();
      SetActive(loseUpgradeHint, UpgradeAffordable());
      const int collected = CollectedCoins();
      if (countMoneyFromLosePanel)
        countMoneyFromLosePanel->text = "x" + VSFormatNum::Format(collected);
      tovu::TovuAnalytics::OnGameFinished(AnalyticsLevelName(PlayedLevel()), false,
                                          static_cast<float>(collected));
      levelStartReported = false;
      break;
    }
    case GameplayStatus::BossScene:
      engine::Log::Info(statusName);
      cameraTo(false);
      break;
    case GameplayStatus::UpgradePanel:  // the drawer slides in from Update
    case GameplayStatus::PauseGame:
    case GameplayStatus::BossCompleted:
    case GameplayStatus::BossAttack:
      break;
  }
}

std::span<const VSUiManager::PanelField> VSUiManager::PanelsOf(GameplayStatus status) {
  using M = VSUiManager;
  static constexpr Panel kMainMenu[] = {&M::moneyUI, &M::startUI, &M::buttonUpgradeUI,
                                        &M::tanksMenu, &M::buttonOpenSettings};
  static constexpr Panel kTimer[] = {&M::timerStartUI};
  static constexpr Panel kGameplay[] = {&M::moneyUI, &M::progressUI, &M::panelBuffUI};
  static constexpr Panel kCompleted[] = {&M::panelCompletedUI};
  static constexpr Panel kUpgrade[] = {&M::moneyUI, &M::buttonUpgradeUI, &M::panelUpgradeUI};
  static constexpr Panel kLose[] = {&M::panelLevelLose};
  static constexpr Panel kPause[] = {&M::panelPauseLevel};
  static constexpr Panel kBossScene[] = {&M::moneyUI, &M::progressUI, &M::panelBuffUI,
                                         &M::panelBossInfo};
  static constexpr Panel kBossCompleted[] = {&M::panelBossCompleted};
  static constexpr Panel kBossAttack[] = {&M::panelBossAttack};
  switch (status) {
    case GameplayStatus::MainMenu:
      return kMainMenu;
    case GameplayStatus::TimerReady:
      return kTimer;
    case GameplayStatus::Gameplay:
      return kGameplay;
    case GameplayStatus::LevelCompleted:
      return kCompleted;
    case GameplayStatus::UpgradePanel:
      return kUpgrade;
    case GameplayStatus::LevelLose:
      return kLose;
    case GameplayStatus::PauseGame:
      return kPause;
    case GameplayStatus::BossScene:
      return kBossScene;
    case GameplayStatus::BossCompleted:
      return kBossCompleted;
    case GameplayStatus::BossAttack:
      return kBossAttack;
    default:
      return {};
  }
}

void VSUiManager::CloseAllPanel() {
  for (Panel p :
       {&VSUiManager::moneyUI, &VSUiManager::progressUI, &VSUiManager::startUI,
        &VSUiManager::buttonUpgradeUI, &VSUiManager::timerStartUI, &VSUiManager::panelBuffUI,
        &VSUiManager::panelCompletedUI, &VSUiManager::panelLevelLose, &VSUiManager::panelPauseLevel,
        &VSUiManager::panelSettingsGame, &VSUiManager::tanksMenu, &VSUiManager::panelBossInfo,
        &VSUiManager::panelBossCompleted, &VSUiManager::panelBossAttack,
        &VSUiManager::buttonOpenSettings})
    SetActive(this->*p, false);
}

void VSUiManager::ReopenPanels() {
  for (Panel p : PanelsOf(currentStatus)) SetActive(this->*p, true);
}

bool VSUiManager::PlaySettled() const {
  const ZRGameManager* manager = ZRGameManager::ExistingInstance();
  if (!manager || manager->CurrentGameplayState() != GameplayState::Game) return false;
  if (manager->IsPause() || currentStatus != GameplayStatus::Gameplay) return false;
  if (!cameraState || !cameraState->posGame) return true;
  // Within about a degree of the game pose: the fly back from the lobby or the boss is over.
  const engine::Quat at = cameraState->GetTransform().Rotation();
  const engine::Quat pose = cameraState->posGame->GetTransform().Rotation();
  return std::fabs(engine::Quat::Dot(at, pose)) > 0.99996f;
}

std::string VSUiManager::CoinCounterText(int coins) {
  if (coins < CoinCounterFullDigitsBelow) return std::to_string(coins);
  return VSFormatNum::Format(coins);
}

int VSUiManager::StarsForMultiplier(float multiplier) {
  // In tenths, as printed: the bar's values lie just below their decimals.
  const long tenths = std::lround(multiplier * 10.0f);
  if (tenths < 20) return 1;
  if (tenths < 35) return 2;
  return 3;
}

std::string VSUiManager::MultiplierText(float multiplier) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "\u00d7%.1f", static_cast<double>(multiplier));
  return buf;
}

float VSUiManager::MeanStrikeMultiplier(std::span<const int> strikes) {
  if (strikes.empty()) return 0;
  float sum = 0;
  for (int m : strikes) sum += static_cast<float>(m);
  return sum / static_cast<float>(strikes.size());
}

std::string VSUiManager::StrikesText(std::span<const int> strikes) {
  std::string line;
  for (int m : strikes) {
    if (!line.empty()) line += "  ";
    line += "\u00d7" + std::to_string(m);
  }
  return line;
}

void VSUiManager::OnApplicationPause(bool paused) {
  if (!paused) return;
  ZRGameManager* manager = ZRGameManager::ExistingInstance();
  // Only a level in play; a tutorial card already holds the level and is the one modal shown.
  if (!manager || manager->CurrentGameplayState() != GameplayState::Game) return;
  if (manager->IsPause() || manager->IsPauseGamePlay()) return;
  if (ZRGameManagerSO* settings = manager->Settings()) settings->PauseGame();
}

void VSUiManager::OpenUpgrade() {
  if (currentStatus == GameplayStatus::UpgradePanel) {
    SetActive(tapUpgrade, CurrentCoins() >= ZRGameManager::UpgradeHintCoins);
    SetGameState(GameplayStatus::MainMenu);
    if (buttonUpgradeArrow) buttonUpgradeArrow->GetTransform().SetLocalScale({1, 1, 1});
  } else {
    SetActive(tapUpgrade, false);
    SetGameState(GameplayStatus::UpgradePanel);
    if (buttonUpgradeArrow) buttonUpgradeArrow->GetTransform().SetLocalScale({1, -1, 1});
  }
}

void VSUiManager::OpenPanelSettings(bool hide) {
  if (!hide) {
    SetGameState(currentStatus);
    return;
  }
  // Overlays the settings panel; the status stays as it is.
  for (Panel p :
       {&VSUiManager::moneyUI, &VSUiManager::progressUI, &VSUiManager::startUI,
        &VSUiManager::buttonUpgradeUI, &VSUiManager::panelUpgradeUI, &VSUiManager::timerStartUI,
        &VSUiManager::panelBuffUI, &VSUiManager::panelCompletedUI, &VSUiManager::panelLevelLose,
        &VSUiManager::panelPauseLevel, &VSUiManager::panelBossInfo})
    SetActive(this->*p, false);
  SetActive(panelSettingsGame, true);
}

void VSUiManager::OpenPanelSocial(bool hide) {
  SetGameState(hide ? GameplayStatus::SocialPanel : GameplayStatus::MainMenu);
}

void VSUiManager::Update() {
  if (!contentUpgrade) return;
  const engine::Ref<engine::SceneObject>& target =
      currentStatus == GameplayStatus::UpgradePanel ? pointEnabledUpgrade : pointDisableUpgrade;
  if (!target) return;
  engine::Transform& drawer = contentUpgrade->GetTransform();
  const float t = std::min(1.0f, engine::Time::SmoothDeltaTime() * 10.0f);
  drawer.SetPosition(engine::Vec3::Lerp(drawer.Position(), target->GetTransform().Position(), t));
}

}  // namespace vs
