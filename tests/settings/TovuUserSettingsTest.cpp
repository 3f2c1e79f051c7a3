/*
 * Checks how saved user toggles travel between a settings asset, the store, the menu rows and the
 * change listeners. Settings() puts a two-toggle asset into the static Resources and starts the
 * singleton, and Menu() builds rows under a chosen parent. The tests then compare the store, the
 * recorded changes and the captured log. Where rows are expected, Settings() has to run before
 * Menu().
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/ui/Text.hpp"
#include "settings/TovuElementUserSetup.hpp"
#include "settings/TovuSettingsUi.hpp"
#include "settings/TovuUsesGameSettings.hpp"
#include "support/TestWorld.hpp"

using testing_support::TestWorld;
using tovu::TovuElementUserSetup;
using tovu::TovuUserGameSettingsSo;
using tovu::TovuUsesGameSettings;

namespace {

class TovuUserSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.OpenEmptyScene();
    // Menu() asks for this template by the same name, so the two strings must stay equal.
    engine::Engine::RegisterTemplate("test.user.row", [](engine::SceneObject& root) {
      auto& label = engine::CreateObject("Name", &root.GetTransform());
      auto* element = root.AddComponent<TovuElementUserSetup>();
      element->nameSetup = label.AddComponent<engine::ui::Text>("", 20);
      element->toggle = root.AddComponent<tovu::TovuUiToggle>();
    });
  }
  // Resources is static and would carry the asset into the next test; the missing-asset test needs
  // it gone.
  void TearDown() override { engine::Resources::Put(TovuUserGameSettingsSo::AssetName, nullptr); }

  // Two toggles, "music.fx" and "tips", and the singleton through its first frame.
  TovuUserGameSettingsSo& Settings() {
    auto so = std::make_shared<TovuUserGameSettingsSo>();
    for (const char* id : {"music.fx", "tips"}) {
      auto setup = std::make_unique<tovu::TovuUserGameSetup>();
      setup->Id = id;
      setup->Name = std::string("Name of ") + id;
      // Listeners go on before the singleton's first frame, so the states set while loading are
      // recorded too. Capturing id by value is enough: it points to a string literal, which
      // outlives the loop.
      setup->StateChange.AddListener([this, id](bool state) {
        changes.push_back(std::string(id) + (state ? " on" : " off"));
      });
      so->setups.push_back(std::move(setup));
    }
    engine::Resources::Put(TovuUserGameSettingsSo::AssetName, so);
    TovuUsesGameSettings::InstantiateSingleton(true);
    world.Step();
    return *so;
  }
  // A menu under parent, through its first frame; its rows in order.
  std::vector<TovuElementUserSetup*> Menu(engine::SceneObject& parent) {
    auto& object = engine::CreateObject("Menu");
    auto* menu = object.AddComponent<tovu::TovuSettingsUi>();
    menu->setupElementTemplate = {"test.user.row"};
    menu->contentMenuSetup = &parent;
    world.Step();
    // The argument true takes in inactive rows as well; without it the rows under HiddenContent
    // would be left out.
    return parent.GetComponentsInChildren<TovuElementUserSetup>(true);
  }
  // Counts lines, not occurrences: a line holding the fragment twice adds one.
  int Logged(const std::string& fragment) {
    int n = 0;
    for (const auto& line : world.LogCapture().Lines())
      if (line.text.find(fragment) != std::string::npos) ++n;
    return n;
  }

  TestWorld world;
  std::vector<std::string> changes;
};

TEST_F(TovuUserSettingsTest, AFreshInstallStartsEveryToggleOnAndSavesIt) {
  Settings();
  EXPECT_TRUE(world.Store().HasKey("music.fx"));
  // The default is false, so true can only come from a stored value.
  EXPECT_TRUE(world.Store().LoadBool("music.fx", false));
  EXPECT_TRUE(world.Store().LoadBool("tips", false));
  EXPECT_EQ(changes, (std::vector<std::string>{"music.fx on", "tips on"}));
  EXPECT_EQ(Logged("Name of tips set state True"), 1);
  EXPECT_EQ(Logged("Init user settings"), 0) << "written by the loader's entry, not by Start";
}

TEST_F(TovuUserSettingsTest, BuildingTheMenuShowsTheSavedStatesAndWritesNothing) {
  world.Store().SaveBool("tips", false);
  Settings();
  changes.clear();
  auto rows = Menu(engine::CreateObject("Content"));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1]->nameSetup->text, "Name of tips");
  EXPECT_TRUE(rows[0]->toggle->StateToggle());
  EXPECT_FALSE(rows[1]->toggle->StateToggle());
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(Logged("Кнопка настроек получачила значение False"), 1);
}

// Hidden and shown again, or made while hidden, a row still saves once per click.
TEST_F(TovuUserSettingsTest, EachClickSavesOnceHoweverOftenTheRowWasHiddenAndShown) {
  Settings();
  auto& hidden = engine::CreateObject("HiddenContent");
  // Hidden before its menu is built, so its rows are made inactive and first become active further
  // down.
  hidden.SetActive(false);
  auto& shown = engine::CreateObject("Content");
  auto hiddenRows = Menu(hidden);
  auto rows = Menu(shown);
  hidden.SetActive(true);
  // With these two rounds the shown row has been activated three times. If each activation added a
  // listener and none were removed, one click could save three times.
  for (int i = 0; i < 2; ++i) {
    shown.SetActive(false);
    shown.SetActive(true);
  }
  world.Step();
  for (auto* row : {rows[0], hiddenRows[0]}) {
    changes.clear();
    world.LogCapture().Clear();
    row->toggle->Click();
    EXPECT_FALSE(world.Store().LoadBool("music.fx", true));
    EXPECT_EQ(changes, std::vector<std::string>{"music.fx off"});
    EXPECT_EQ(Logged("set state False"), 1);
    row->toggle->Click();  // back on for the next row
  }
}

TEST_F(TovuUserSettingsTest, WithoutTheAssetTheMenuStaysEmptyAndABadAssetNamesItsField) {
  const auto root = engine::Resources::Root();
  const auto dir = testing_support::MakeTempDir("vardo-user-settings");
  engine::Resources::SetRoot(dir);
  TovuUsesGameSettings::InstantiateSingleton(true);
  world.Step();
  EXPECT_EQ(Logged("TovuUsesGameSettings:TovuUserSettings Not Loaded == null"), 1);
  EXPECT_TRUE(Menu(engine::CreateObject("Content")).empty());

  // The temporary stream closes at the end of this statement, so the file is complete before Load
  // reads it.
  std::ofstream(dir / "TovuUserGameSettings.json")
      << R"({"setups": [{"Id": "a", "Name": "A"}, {"Id": "a", "Name": "B"}]})";
  EXPECT_EQ(engine::Resources::Load<TovuUserGameSettingsSo>(TovuUserGameSettingsSo::AssetName),
            nullptr);
  // Indexes start at 0: the second entry repeats Id "a", so it is the one named, and the whole
  // asset is refused.
  EXPECT_EQ(Logged("setups[1].Id"), 1);
  engine::Resources::SetRoot(root);
}

}  // namespace
