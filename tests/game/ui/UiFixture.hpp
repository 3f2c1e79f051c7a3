#pragma once
// A game scene's UI as the tests need it: every panel of the UI manager as an empty object,
// the texts and the drawer, the camera rig with its two poses, and a gameplay manager that
// only answers for the level and the coins (its object stays inactive, so it never runs).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// The fixture hands its tests the types they drive (the includes it keeps).
#include "analytics/RecordingAnalyticsProvider.hpp"  // IWYU pragma: keep
#include "engine/Engine.hpp"                         // IWYU pragma: keep
#include "engine/SceneObject.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiObjects.hpp"
#include "game/camera/VSCameraState.hpp"
#include "game/gameplay/ZRGameManager.hpp"
#include "game/ui/VSUiManager.hpp"
#include "support/TestWorld.hpp"

namespace ui_test {

using Panel = engine::Ref<engine::SceneObject> vs::VSUiManager::*;

// The panels the manager switches, by name; tanksMenu is private and set through its setter.
inline const std::vector<std::pair<std::string, Panel>>& PanelFields() {
  static const std::vector<std::pair<std::string, Panel>> fields{
      {"moneyUI", &vs::VSUiManager::moneyUI},
      {"progressUI", &vs::VSUiManager::progressUI},
      {"startUI", &vs::VSUiManager::startUI},
      {"buttonUpgradeUI", &vs::VSUiManager::buttonUpgradeUI},
      {"panelUpgradeUI", &vs::VSUiManager::panelUpgradeUI},
      {"timerStartUI", &vs::VSUiManager::timerStartUI},
      {"panelBuffUI", &vs::VSUiManager::panelBuffUI},
      {"panelCompletedUI", &vs::VSUiManager::panelCompletedUI},
      {"panelLevelLose", &vs::VSUiManager::panelLevelLose},
      {"panelPauseLevel", &vs::VSUiManager::panelPauseLevel},
      {"panelSettingsGame", &vs::VSUiManager::panelSettingsGame},
      {"panelBossCompleted", &vs::VSUiManager::panelBossCompleted},
      {"panelBossInfo", &vs::VSUiManager::panelBossInfo},
      {"panelBossAttack", &vs::VSUiManager::panelBossAttack},
      {"buttonOpenSettings", &vs::VSUiManager::buttonOpenSettings},
  };
  return fields;
}

class UiFixture {
 public:
  UiFixture() {
    world.OpenEmptyScene();
    engine::SceneObject& canvas = engine::ui::CreateCanvas("Canvas");
    ui = engine::CreateObject("UiManager").AddComponent<vs::VSUiManager>();

    for (const auto& [name, field] : PanelFields()) {
      engine::SceneObject& panel = engine::ui::CreateUiObject(name, canvas.GetTransform());
      ui->*field = &panel;
      panels.emplace_back(name, &panel);
    }
    engine::SceneObject& tanks = engine::CreateObject("tanksMenu");
    ui->SetTanksMenu(&tanks);
    panels.emplace_back("tanksMenu", &tanks);
    ui->tapUpgrade = &engine::ui::CreateUiObject("tapUpgrade", canvas.GetTransform());

    auto text = [&](const char* name) {
      return engine::ui::CreateUiObject(name, canvas.GetTransform())
          .AddComponent<engine::ui::Text>();
    };
    ui->countMoneyFromWinPanel = text("countMoneyFromWinPanel");
    ui->countMoneyFromLosePanel = text("countMoneyFromLosePanel");
    ui->coinsUiText = text("coinsUiText");
    ui->textInfoLevelCompleted = text("textInfoLevelCompleted");

    ui->contentUpgrade = &engine::ui::CreateUiObject("contentUpgrade", canvas.GetTransform());
    ui->pointEnabledUpgrade =
        &engine::ui::CreateUiObject("pointEnabledUpgrade", canvas.GetTransform());
    ui->pointDisableUpgrade =
        &engine::ui::CreateUiObject("pointDisableUpgrade", canvas.GetTransform());
    ui->pointEnabledUpgrade->GetTransform().SetLocalPosition({0, 0, 0});
    ui->pointDisableUpgrade->GetTransform().SetLocalPosition({0, -600, 0});
    ui->contentUpgrade->GetTransform().SetLocalPosition({0, -600, 0});
    ui->buttonUpgradeArrow = engine::ui::CreateUiObject("buttonUpgradeArrow", canvas.GetTransform())
                                 .AddComponent<engine::ui::Image>();

    engine::SceneObject& rig = engine::CreateObject("CameraRig");
    camera = rig.AddComponent<vs::VSCameraState>();
    camera->posMenu = &engine::CreateObject("posMenu");
    camera->posGame = &engine::CreateObject("posGame");
    camera->posMenu->GetTransform().SetRotation(engine::Quat::Euler(20, 0, 0));
    camera->posGame->GetTransform().SetRotation(engine::Quat::Euler(45, 0, 0));
    ui->cameraState = camera;

    engine::SceneObject& managerObject = engine::CreateObject("GameManager");
    managerObject.SetActive(false);
    game = managerObject.AddComponent<vs::ZRGameManager>();
    EXPECT_EQ(vs::ZRGameManager::Instance(), game);

    SetAllPanels(false);  // nothing shows until a status is set
    world.Step();
  }

  engine::SceneObject* PanelNamed(const std::string& name) const {
    for (const auto& [n, p] : panels)
      if (n == name) return p;
    return nullptr;
  }
  std::vector<std::string> ActivePanels() const {
    std::vector<std::string> out;
    for (const auto& [name, panel] : panels)
      if (panel->ActiveSelf()) out.push_back(name);
    return out;
  }
  void SetAllPanels(bool active) {
    for (auto& [name, panel] : panels) panel->SetActive(active);
  }

  testing_support::TestWorld world;
  vs::VSUiManager* ui = nullptr;
  vs::VSCameraState* camera = nullptr;
  vs::ZRGameManager* game = nullptr;
  std::vector<std::pair<std::string, engine::SceneObject*>> panels;
};

}  // namespace ui_test
