#include "game/ui/VSUiManager.hpp"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "analytics/TovuAnalytics.hpp"
#include "core/TovuLog.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Math.hpp"
#include "engine/Time.hpp"
#include "engine/Transform.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/camera/VSCameraState.hpp"
#include "game/gameplay/ZRGameManager.hpp"
#include "game/upgrades/VSFormatNum.hpp"

namespace vs {

namespace {

engine::Ref<VSUiManager> sInstance;

void HookUiManagerReset() {
  engine::Engine::AddResetHook([] { sInstance = nullptr; });
}

using Panel = engine::Ref<engine::SceneObject> VSUiManager::*;

void SetActive(const engine::Ref<engine::SceneObject>& panel, bool active) {
  if (panel) panel->SetActive(active);
}

int CurrentLevel() {
  const ZRGameManager* manager = ZRGameManager::ExistingInstance();
  return manager ? manager->Level() : 0;
}

// What the level paid so far (the boss bonus included once the caller has added it).
int CollectedCoins() {
  const ZRGameManager* manager = ZRGameManager::ExistingInstance();
  return manager ? manager->CountCoinsFromLevel() : 0;
}

int CurrentCoins() {
  const ZRGameManager* manager = ZRGameManager::ExistingInstance();
  return manager ? manager->Coins() : 0;
}

}  // namespace

VSUiManager* VSUiManager::Instance() {
  HookUiManagerReset();
  return sInstance.Get();
}

std::string VSUiManager::AnalyticsLevelName(int level) { return "level00" + std::to_string(level); }

void VSUiManager::Awake() {
  HookUiManagerReset();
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

  auto open = [this](std::initializer_list<Panel> panels) {
    for (Panel p : panels) SetActive(this->*p, true);
  };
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
      open({&VSUiManager::moneyUI, &VSUiManager::startUI, &VSUiManager::buttonUpgradeUI,
            &VSUiManager::tanksMenu, &VSUiManager::buttonOpenSettings});
      cameraTo(true);
      break;
    case GameplayStatus::TimerReady:
      open({&VSUiManager::timerStartUI});
      cameraTo(false);
      break;
    case GameplayStatus::Gameplay:
      open({&VSUiManager::moneyUI, &VSUiManager::progressUI, &VSUiManager::panelBuffUI});
      cameraTo(false);
      // Sent on every entry, resuming from pause included.
      tovu::TovuAnalytics::OnGameStarted(AnalyticsLevelName(CurrentLevel()));
      break;
    case GameplayStatus::LevelCompleted: {
      open({&VSUiManager::panelCompletedUI});
      const int level = CurrentLevel();
      const int collected = CollectedCoins();
      if (textInfoLevelCompleted)
        textInfoLevelCompleted->text = "Level " + std::to_string(level) + " \n COMPLETED";
      tovu::TovuAnalytics::OnGameFinished(AnalyticsLevelName(level), true,
                                          static_cast<float>(collected));
      if (countMoneyFromWinPanel)
        countMoneyFromWinPanel->text = "x" + VSFormatNum::Format(collected);
      break;
    }
    case GameplayStatus::UpgradePanel:
      // The drawer slides in from Update.
      open({&VSUiManager::moneyUI, &VSUiManager::buttonUpgradeUI, &VSUiManager::panelUpgradeUI});
      break;
    case GameplayStatus::LevelLose: {
      open({&VSUiManager::panelLevelLose});
      const int collected = CollectedCoins();
      if (countMoneyFromLosePanel)
        countMoneyFromLosePanel->text = "x" + VSFormatNum::Format(collected);
      tovu::TovuAnalytics::OnGameFinished(AnalyticsLevelName(CurrentLevel()), false,
                                          static_cast<float>(collected));
      break;
    }
    case GameplayStatus::PauseGame:
      open({&VSUiManager::panelPauseLevel});
      break;
    case GameplayStatus::BossScene:
      open({&VSUiManager::moneyUI, &VSUiManager::progressUI, &VSUiManager::panelBuffUI,
            &VSUiManager::panelBossInfo});
      engine::Log::Info(statusName);
      cameraTo(false);
      break;
    case GameplayStatus::BossCompleted:
      open({&VSUiManager::panelBossCompleted});
      break;
    case GameplayStatus::BossAttack:
      open({&VSUiManager::panelBossAttack});
      break;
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
