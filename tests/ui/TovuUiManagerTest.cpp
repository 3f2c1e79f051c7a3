#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputSystem.hpp"
#include "support/TestWorld.hpp"
#include "ui/TovuUiManager.hpp"

using testing_support::TestWorld;
using tovu::TovuUiManager;
using tovu::TovuUiManagerSettings;

namespace {

class TovuUiManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Verbose logging is on because several tests look for the manager's progress messages and not
    // just its errors.
    engine::Log::SetVerbose(true);
    world.OpenEmptyScene();
    engine::Engine::RegisterTemplate("test.ui.canvas", [](engine::SceneObject&) {});
    engine::Engine::RegisterTemplate("test.ui.window", [](engine::SceneObject&) {});
  }
  void TearDown() override {
    // The asset table and the verbose flag are reached through static calls and not through the
    // world, so both are reset by hand.
    engine::Resources::Put(TovuUiManagerSettings::AssetName, nullptr);
    engine::Log::SetVerbose(wasVerbose);
  }

  // Groups Lobby, A, B and Shop, each with one window, and the manager through its first frame.
  TovuUiManager& Manager() {
    // Settings must be stored before the singleton is created, and the step then lets the manager
    // run its first frame with them. InitWindows is left to the test, so it can also look at the
    // state before it.
    auto settings = std::make_shared<TovuUiManagerSettings>();
    settings->mainCanvas = {"test.ui.canvas"};
    for (const char* name : {"Lobby", "A", "B", "Shop"}) {
      tovu::TovuUiWindowGroup group;
      // Both names get the same text, so a lookup by either one finds the group.
      group.name = group.nameGroup = name;
      group.windows.resize(1);
      group.windows[0].windowTemplate = {"test.ui.window"};
      settings->groups.push_back(std::move(group));
    }
    engine::Resources::Put(TovuUiManagerSettings::AssetName, settings);
    TovuUiManager::InstantiateSingleton(true);
    world.Step();
    return *TovuUiManager::Instance();
  }

  // The history by group name, and the groups whose window is showing.
  static std::string History(const TovuUiManager& manager) {
    std::string out;
    for (const auto* group : manager.openWindowGroups)
      out += (out.empty() ? "" : ",") + group->nameGroup;
    return out;
  }
  static std::string Showing(const TovuUiManager& manager) {
    std::string out;
    for (const auto& group : manager.Groups())
      if (group.windows[0].InitWindow() && group.windows[0].InitWindow()->ActiveSelf())
        out += (out.empty() ? "" : ",") + group.nameGroup;
    return out;
  }
  void PressBack() {
    engine::InputSystem::Current()->InjectKey(engine::Key::Escape, true);
    world.Step();
    engine::InputSystem::Current()->InjectKey(engine::Key::Escape, false);
    world.Step();
  }
  int Errors() { return world.LogCapture().Count(engine::LogLevel::Error); }

  TestWorld world;
  // Read while the fixture is constructed, before SetUp switches verbose on.
  bool wasVerbose = engine::Log::Verbose();
};

TEST_F(TovuUiManagerTest, InitWindowsShowsOnlyTheLobbyAndOpeningAGroupClosesTheOthers) {
  TovuUiManager& manager = Manager();
  manager.InitWindows();
  EXPECT_EQ(Showing(manager), "Lobby");
  EXPECT_EQ(History(manager), "Lobby");
  EXPECT_TRUE(world.LogCapture().Contains("Окно Lobby активировано"));

  manager.InitWindowFindByName("Shop");
  EXPECT_EQ(Showing(manager), "Shop");
  // The lobby stays in the history although its window is closed, since that is where back leads.
  EXPECT_EQ(History(manager), "Lobby,Shop");
  // Opening the open group again changes nothing.
  manager.InitWindowFindByName("Shop");
  EXPECT_EQ(History(manager), "Lobby,Shop");
  EXPECT_EQ(Showing(manager), "Shop");
  EXPECT_EQ(Errors(), 0);
}

TEST_F(TovuUiManagerTest, TheBackKeyWalksTheHistoryAndStopsAtTheLobby) {
  TovuUiManager& manager = Manager();
  manager.InitWindows();
  manager.InitWindowFindByName("A");
  manager.InitWindowFindByName("B");
  struct Step {
    const char* history;
    const char* showing;
  };
  // Back moves the entry before the last to the end: Lobby,A,B becomes Lobby,B,A and A shows. A
  // second press therefore swaps the two again and returns to B instead of walking on to the
  // lobby.
  for (const Step step : {Step{"Lobby,B,A", "A"}, Step{"Lobby,A,B", "B"}}) {
    PressBack();
    EXPECT_EQ(History(manager), step.history);
    EXPECT_EQ(Showing(manager), step.showing);
  }
  EXPECT_TRUE(world.LogCapture().Contains("Запус предыдущего окна A"));

  // Lobby, Shop: back opens the lobby; back again stays there.
  TovuUiManager& fresh = manager;
  // Clears just the history. The windows already created stay, and the two calls below build the
  // list Lobby,Shop afresh.
  fresh.openWindowGroups.clear();
  fresh.InitWindowFindByName("Lobby");
  fresh.InitWindowFindByName("Shop");
  PressBack();
  EXPECT_EQ(History(fresh), "Shop,Lobby");
  EXPECT_EQ(Showing(fresh), "Lobby");
  PressBack();
  // With the lobby last, back leaves the order alone and logs the exit message, although Shop
  // still stands before it.
  EXPECT_EQ(History(fresh), "Shop,Lobby");
  EXPECT_TRUE(world.LogCapture().Contains("Выход из приложения"));
}

TEST_F(TovuUiManagerTest, UnknownGroupsAndAShortHistoryChangeNothing) {
  TovuUiManager& manager = Manager();
  manager.InitWindows();
  manager.InitWindowFindByName("Shop");  // the fourth group is found too
  EXPECT_EQ(Errors(), 0);
  manager.InitWindowFindByName("Nowhere");
  // An unknown name costs exactly one error, and the open group and the history stay as they were.
  EXPECT_EQ(Errors(), 1);
  EXPECT_TRUE(world.LogCapture().Contains("Окно Nowhere не существует!"));
  EXPECT_EQ(History(manager), "Lobby,Shop");

  // Leaves Shop as the single entry, so there is no previous group to go back to.
  manager.openWindowGroups.erase(manager.openWindowGroups.begin());
  PressBack();
  EXPECT_TRUE(world.LogCapture().Contains("Нельзя вернуться назад!"));
  EXPECT_EQ(Showing(manager), "Shop");
}

TEST_F(TovuUiManagerTest, WithoutItsSettingsTheManagerReportsAndDoesNothing) {
  engine::Resources::Put(TovuUiManagerSettings::AssetName, nullptr);
  const auto root = engine::Resources::Root();
  // With no stored asset the settings could still be read from disk, so the root points at the
  // empty data folder while the manager starts. It is put back before the checks.
  engine::Resources::SetRoot(world.DataDir());  // no asset files there
  TovuUiManager::InstantiateSingleton(true);
  world.Step();
  engine::Resources::SetRoot(root);
  TovuUiManager& manager = *TovuUiManager::Instance();
  EXPECT_TRUE(
      world.LogCapture().Contains("[TovuUiManagerSettings] TovuUiSettings Not Loaded == null"));
  manager.InitWindows();
  // InitWindows without settings must return without creating anything or touching the history.
  EXPECT_FALSE(manager.WindowsCreated());
  EXPECT_TRUE(manager.openWindowGroups.empty());
  // Drops the errors reported during start-up, so the count below belongs to the one call after
  // it.
  world.LogCapture().Clear();
  manager.InitWindowFindByName("Lobby");
  EXPECT_EQ(Errors(), 1);
}

}  // namespace
