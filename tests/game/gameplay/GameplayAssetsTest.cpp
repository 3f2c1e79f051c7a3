#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "engine/physics/LayerMask.hpp"
#include "game/gameplay/GameplayFixture.hpp"
#include "game/gameplay/LevelDataBase.hpp"
#include "game/gameplay/VSPlayerTankInputSystem.hpp"
#include "game/gameplay/ZRGameManagerSO.hpp"

namespace gameplay_test {
namespace {

using namespace engine;

// EmptyResources has to be constructed first because its constructor creates the folder; an
// ofstream does not create missing directories.
void WriteAsset(const std::filesystem::path& dir, const std::string& name,
                const std::string& text) {
  std::ofstream(dir / (name + ".json")) << text;
}

TEST(GameplayAssets, SettingsAndLevelsReadFromJson) {
  testing_support::TestWorld world;
  const auto dir = world.DataDir() / "resources";
  EmptyResources resources(dir);
  // The name is registered before the load because the settings refer to the layer as "Tank", and
  // the mask expected below is that of layer 8.
  LayerMask::SetLayerName(8, "Tank");
  WriteAsset(dir, "GameManagerSO", R"({
    "tanksRaycastDistance": 30, "tanksLayerMask": ["Tank"],
    "tankTemplates": ["TankA", "TankB", "TankC"], "towerTemplates": ["Blue", "Yellow", "Red"],
    "linkYouTube": "https://www.youtube.com/@vardo"})");
  WriteAsset(dir, "DataBase", R"({"levels": [
    {"factorHeals": 2, "LevelObjects": [
      {"ObjectTemplate": "Wall", "IdRoad": 2, "colorRoad": "Red", "TimeSpawn": 0.5},
      {"ObjectTemplate": "Coin", "Type": "Money"}]},
    {"increaseDifficulty": true, "LevelObjects": [{"ObjectTemplate": "Wall"}]}]})");

  auto* so = Resources::Load<vs::ZRGameManagerSO>("GameManagerSO");
  ASSERT_NE(so, nullptr);
  EXPECT_FLOAT_EQ(so->tanksRaycastDistance, 30);
  EXPECT_EQ(so->tanksLayerMask, LayerMask::Layer(8));
  EXPECT_EQ(so->towerTemplates[2].name, "Red");
  EXPECT_EQ(vs::ZRGameManagerSO::LinkOrSite(so->linkYouTube), "https://www.youtube.com/@vardo");
  // The JSON gives no TikTok link, so this one takes the fallback to the default site.
  EXPECT_EQ(vs::ZRGameManagerSO::LinkOrSite(so->linkTikTok),
            std::string(vs::ZRGameManagerSO::DefaultSiteLink));

  auto* db = Resources::Load<vs::LevelDataBase>("DataBase");
  ASSERT_NE(db, nullptr);
  ASSERT_EQ(db->levels.size(), 2u);
  const vs::Level& first = db->levels[0];
  EXPECT_EQ(first.factorHeals, 2);
  // This factor is absent from the JSON and keeps its default of 1, as the second object's
  // TimeSpawn below keeps 0.4.
  EXPECT_EQ(first.factorCoins, 1);
  ASSERT_EQ(first.DistanceLevel(), 2);
  EXPECT_EQ(first.LevelObjects[0].IdRoad, 2);
  EXPECT_EQ(first.LevelObjects[0].colorRoad, vs::VSColor::Red);
  EXPECT_FLOAT_EQ(first.LevelObjects[0].TimeSpawn, 0.5f);
  EXPECT_EQ(first.LevelObjects[1].Type, vs::LevelObject::TypeObject::Money);
  EXPECT_FLOAT_EQ(first.LevelObjects[1].TimeSpawn, 0.4f);
  EXPECT_TRUE(db->levels[1].increaseDifficulty);
  // Layer names are set through a static call and would otherwise carry over into later tests.
  LayerMask::ResetLayerNames();
}

// A template name that is no template is reported with the file and the field that asked.
TEST(GameplayAssets, AnUnknownTemplateNamesTheFileAndFieldThatAskedForIt) {
  testing_support::TestWorld world;
  const auto dir = world.DataDir() / "resources";
  EmptyResources resources(dir);
  WriteAsset(dir, "DataBase", R"({"levels": [{"LevelObjects": [
      {"ObjectTemplate": "Wall"}, {"ObjectTemplate": "VS.Wall.Nowhere"}]}]})");
  auto* db = Resources::Load<vs::LevelDataBase>("DataBase");
  ASSERT_NE(db, nullptr);
  world.OpenEmptyScene();
  EXPECT_EQ(Engine::Get().Instantiate(db->levels[0].LevelObjects[1].ObjectTemplate), nullptr);
  EXPECT_TRUE(world.LogCapture().ContainsAt(
      LogLevel::Error,
      "Template not found: VS.Wall.Nowhere (asked for by DataBase.json, field "
      "levels[0].LevelObjects[1].ObjectTemplate)"));
}

TEST(GameplayAssets, MalformedLevelNamesTheFieldAndLoadsNothing) {
  testing_support::TestWorld world;
  const auto dir = world.DataDir() / "resources";
  EmptyResources resources(dir);
  struct Case {
    const char* json;
    const char* field;
  };
  // Each case spoils a single field and expects its full path, indices included, in the log.
  // IdRoad 3 is one past the lanes 0 to 2, and mortarAfterObject 1 is refused for a level that
  // holds one object.
  for (const Case& c :
       {Case{R"({"levels": [{"LevelObjects": [{"ObjectTemplate": "W", "IdRoad": 3}]}]})",
             "levels[0].LevelObjects[0].IdRoad"},
        Case{R"({"levels": [{"LevelObjects": [{"ObjectTemplate": "W", "colorRoad": "Green"}]}]})",
             "levels[0].LevelObjects[0].colorRoad"},
        Case{R"({"levels": [{"LevelObjects": [{"Type": 1}]}]})",
             "levels[0].LevelObjects[0].ObjectTemplate"},
        Case{R"({"levels": [{"LevelObjects": [{"ObjectTemplate": "W", "Type": 5}]}]})",
             "levels[0].LevelObjects[0].Type"},
        Case{R"({"levels": [{"mortarCount": -1, "LevelObjects": [{"ObjectTemplate": "W"}]}]})",
             "levels[0].mortarCount"},
        Case{R"({"levels": [{"mortarAfterObject": 1, "LevelObjects": [{"ObjectTemplate": "W"}]}]})",
             "levels[0].mortarAfterObject"}}) {
    WriteAsset(dir, "DataBase", c.json);
    // Without clearing, a message logged by an earlier case could satisfy the check for this one.
    world.LogCapture().Clear();
    EXPECT_EQ(Resources::Load<vs::LevelDataBase>("DataBase"), nullptr) << c.json;
    EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Error, c.field)) << c.field;
  }
  // Two tank templates are one short of the three lanes, while the three towers are accepted, so
  // the error has to name the tanks.
  WriteAsset(dir, "GameManagerSO",
             R"({"tankTemplates": ["A", "B"], "towerTemplates": ["A", "B", "C"]})");
  EXPECT_EQ(Resources::Load<vs::ZRGameManagerSO>("GameManagerSO"), nullptr);
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Error, "tankTemplates"));
}

TEST(VSPlayerTankInputSystemTest, SwipesMustBeSidewaysAndDisablingEndsAPress) {
  testing_support::TestWorld world;
  world.OpenEmptyScene();
  auto* input = CreateObject("Input").AddComponent<vs::VSPlayerTankInputSystem>();
  std::vector<std::string> events;
  input->OnPressStarted += [&] { events.push_back("start"); };
  input->OnPressEnd += [&] { events.push_back("end"); };
  input->OnSwiped += [&](vs::VSPlayerTankInputSystem::SwipeType s) {
    events.push_back(std::string(vs::ToString(s)));
  };

  input->InstanceOnSwiped({0.6f, 0.8f});    // 0.8 is not steeper than 0.8
  input->InstanceOnSwiped({0.49f, 0.87f});  // too steep
  input->InstanceOnSwiped({-0.9f, -0.3f});
  EXPECT_EQ(events, (std::vector<std::string>{"Right", "Left"})) << "Unknown passes everything on";

  events.clear();
  // The press is still open when the state turns Disabled, and that change sends the missing
  // "end". The second Disabled call and the press and release made while disabled add nothing.
  input->InstanceOnPressed();
  input->SetCurrentState(vs::VSPlayerTankInputSystem::State::Disabled);
  input->SetCurrentState(vs::VSPlayerTankInputSystem::State::Disabled);
  input->InstanceOnPressed();
  input->InstanceOnReleased();
  EXPECT_EQ(events, (std::vector<std::string>{"start", "end"}));
  // Enabling neither replays the swallowed press nor sends an event of its own.
  input->SetCurrentState(vs::VSPlayerTankInputSystem::State::Enabled);
  input->SetCurrentState(vs::VSPlayerTankInputSystem::State::Enabled);
  EXPECT_EQ(events.size(), 2u);
}

}  // namespace
}  // namespace gameplay_test
