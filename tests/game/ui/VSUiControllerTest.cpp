/*
 * Tests the window controller that is built from a template, the loader that creates it out of the
 * loaded settings asset, and the button handlers that drive it together with the UI manager. SetUp
 * registers the template and stores a settings asset that points to it, so a test can go through
 * the loader or instantiate the template directly. Both are registered through static calls before
 * a world exists, so they do not belong to the test's world, and TearDown clears the resources.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/TovuRootForSingletons.hpp"
#include "engine/Engine.hpp"
#include "engine/Resources.hpp"
#include "engine/ui/Canvas.hpp"
#include "game/ui/UiFixture.hpp"
#include "game/ui/VSGameSettings.hpp"
#include "game/ui/VSUiController.hpp"
#include "game/ui/VSUiLoader.hpp"
#include "game/ui/VSUiSo.hpp"
#include "support/TestWorld.hpp"

using engine::ui::Canvas;
using testing_support::TestWorld;
using vs::GameplayStatus;
using vs::VSUiController;

namespace {

constexpr const char* kTemplate = "TestUiController";

// The controller's template as the content authors it: a root canvas with the three windows.
void RegisterControllerTemplate() {
  engine::Engine::RegisterTemplate(kTemplate, [](engine::SceneObject& root) {
    auto* controller = root.AddComponent<VSUiController>();
    controller->rootCanvas = root.AddComponent<Canvas>();
    auto window = [&](const char* name) { return root.CreateChild(name).AddComponent<Canvas>(); };
    controller->dailyRewardsWindow = window("DailyRewards");
    controller->socialWindow = window("Social");
    controller->lobbyRightPanelWindow = window("LobbyRightPanel");
  });
}

// The object's active flag and the canvas's enabled flag are separate switches, and a window is on
// screen only with both on. After DailyRewards(true), for instance, the right panel's object is
// active while its canvas is off.
bool Shown(const engine::Ref<Canvas>& window) {
  return window->Owner().ActiveSelf() && window->Enabled();
}

class VSUiControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterControllerTemplate();
    auto so = std::make_shared<vs::VSGameSettingsSo>();
    so->uiControllerTemplate = engine::TemplateRef{kTemplate};
    engine::Resources::Put<vs::VSGameSettingsSo>(vs::VSGameSettings::AssetName, so);
  }
  void TearDown() override { engine::Resources::Clear(); }
};

TEST_F(VSUiControllerTest, LoaderBuildsTheControllerFromTheLoadedSettingsAndParksItHidden) {
  TestWorld world;
  world.OpenEmptyScene();
  vs::VSGameSettings::Initialize();
  world.Step();  // the settings asset loads on the singleton's first frame
  ASSERT_NE(vs::VSGameSettings::Instance()->vsGameSettingsSo, nullptr);
  EXPECT_EQ(vs::VSGameSettings::Instance()->GetTransform().Parent(),
            tovu::TovuRootForSingletons::Instance());

  // The loader takes the template from the settings, so it has to run after the frame that loaded
  // them; without them it returns null, as the next test shows.
  VSUiController* controller = vs::VSUiLoader::Initialize();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(VSUiController::Instance(), controller);
  EXPECT_EQ(controller->GetTransform().Parent(), tovu::TovuRootForSingletons::Instance());
  EXPECT_FALSE(controller->dailyRewardsWindow->Owner().ActiveSelf());
  EXPECT_FALSE(controller->lobbyRightPanelWindow->Owner().ActiveSelf());
  EXPECT_TRUE(controller->socialWindow->Owner().ActiveSelf())
      << "Init hides only rewards and the right panel";
}

TEST_F(VSUiControllerTest, WithoutTheSettingsAssetBothReportAndNoControllerIsMade) {
  // Dropping the asset from SetUp is not enough, since it could still be found under the resource
  // root, so the root moves to a temporary directory as well.
  engine::Resources::Clear();
  const std::filesystem::path root = engine::Resources::Root();
  engine::Resources::SetRoot(testing_support::MakeTempDir("no-resources"));
  TestWorld world;
  world.OpenEmptyScene();
  vs::VSGameSettings::Initialize();
  world.Step();
  EXPECT_TRUE(
      world.LogCapture().ContainsAt(engine::LogLevel::Error, "VSGameSettings Not Loaded == null"));
  EXPECT_EQ(vs::VSUiLoader::Initialize(), nullptr);
  EXPECT_EQ(engine::Engine::Get().FindObjectOfType<VSUiController>(true), nullptr);
  // The root is static and would stay on the temporary directory for later tests. The checks above
  // are EXPECTs, so a failed one still reaches this line.
  engine::Resources::SetRoot(root);
}

TEST_F(VSUiControllerTest, WindowsSwapWithTheLobbyRightPanel) {
  TestWorld world;
  world.OpenEmptyScene();
  VSUiController* c = engine::Engine::Get().Instantiate(kTemplate)->GetComponent<VSUiController>();
  c->Init();

  c->DailyRewards(true);
  EXPECT_TRUE(Shown(c->dailyRewardsWindow));
  // Init left this object inactive. From the first swap on the object is active, and only its
  // canvas is turned off and on.
  EXPECT_TRUE(c->lobbyRightPanelWindow->Owner().ActiveSelf());
  EXPECT_FALSE(c->lobbyRightPanelWindow->Enabled());
  c->DailyRewards(false);
  EXPECT_FALSE(c->dailyRewardsWindow->Enabled());
  EXPECT_TRUE(Shown(c->lobbyRightPanelWindow));

  c->SocialWindow(true);
  EXPECT_TRUE(Shown(c->socialWindow));
  EXPECT_FALSE(c->lobbyRightPanelWindow->Enabled());
  c->MainMenuWindow(true);
  EXPECT_TRUE(Shown(c->lobbyRightPanelWindow));

  // The panel hides on leaving the menu, so the menu has to be the current status before Gameplay
  // is set.
  c->SetGameState(GameplayStatus::MainMenu);
  c->SetGameState(GameplayStatus::Gameplay);
  EXPECT_FALSE(c->lobbyRightPanelWindow->Enabled()) << "leaving the menu hides the right panel";
  EXPECT_EQ(c->currentStatus, GameplayStatus::Gameplay);
  c->SetGameState(GameplayStatus::MainMenu);
  EXPECT_TRUE(Shown(c->lobbyRightPanelWindow));
}

TEST_F(VSUiControllerTest, UiSoButtonsOpenTheWindowAndSetTheUiStatus) {
  ui_test::UiFixture f;
  VSUiController* c = engine::Engine::Get().Instantiate(kTemplate)->GetComponent<VSUiController>();
  c->Init();
  // It is handed neither the controller nor the manager, so both must exist before its handlers
  // run.
  vs::VSUiSo so;

  so.DailyRewards(true);
  EXPECT_TRUE(Shown(c->dailyRewardsWindow));
  EXPECT_EQ(f.ui->currentStatus, GameplayStatus::Reward);
  so.DailyRewards(false);
  EXPECT_EQ(f.ui->currentStatus, GameplayStatus::MainMenu);

  so.Social(true);
  EXPECT_TRUE(Shown(c->socialWindow));
  EXPECT_EQ(f.ui->currentStatus, GameplayStatus::Reward);
  so.Social(false);
  EXPECT_EQ(f.ui->currentStatus, GameplayStatus::MainMenu);
}

}  // namespace
