// The game scene played headless from the lobby: a level started from its button, shots fired
// through the gameplay manager, walls taking damage and coming down, and the level's result.
#include <gtest/gtest.h>

#include <string>

#include "content/GameSceneFixture.hpp"
#include "engine/Log.hpp"
#include "engine/Time.hpp"
#include "engine/ui/Text.hpp"
#include "game/gameplay/Level.hpp"
#include "game/tanks/Tower.hpp"
#include "game/ui/VSUIToggle.hpp"
#include "game/ui/VSUiController.hpp"
#include "game/upgrades/ZRUpgrade.hpp"
#include "game/walls/Wall.hpp"

namespace content_test {
namespace {

using namespace engine;
using vs::GameplayState;
using vs::GameplayStatus;

std::string Errors(const Log::Capture& capture) {
  std::string out;
  for (const auto& line : capture.Texts(LogLevel::Error)) out += line + "\n";
  return out;
}

class GameSceneSmoke : public GameSceneWorld {
 protected:
  void SetUp() override { OpenGame(); }

  // Lobby to the first object of the first level on the track.
  vs::Wall& StartFirstLevel() {
    Click("StartButton");
    EXPECT_TRUE(StepUntil([&] { return Manager().CurrentGameplayState() == GameplayState::Game; }));
    level = Manager().CurrentGameLevel();
    EXPECT_NE(level, nullptr);
    EXPECT_TRUE(StepUntil([&] {
      SceneObject* first = level->LevelObjects.at(0).CurrentObject();
      return first && first->ActiveSelf();
    }));
    return *level->LevelObjects.at(0).CurrentObject()->GetComponent<vs::Wall>();
  }

  std::string ProgressText() {
    Transform* count = Ui().progressUI->GetTransform().Find("Card/Count");
    return count ? count->Owner().GetComponent<ui::Text>()->text : "";
  }

  vs::Level* level = nullptr;
};

TEST_F(GameSceneSmoke, TheFirstLevelIsPlayedFromTheLobbyToItsWin) {
  // The lobby: three tanks, each carrying the tower of its lane's colour, and the start button.
  EXPECT_EQ(Ui().currentStatus, GameplayStatus::MainMenu);
  ASSERT_EQ(Manager().SpawnTanks().size(), 3u);
  for (int lane = 0; lane < 3; ++lane) {
    ASSERT_TRUE(Tank(lane).targetTower) << lane;
    EXPECT_EQ(Tank(lane).targetTower->color, static_cast<vs::VSColor>(lane));
  }
  EXPECT_TRUE(Ui().startUI->ActiveSelf());
  EXPECT_TRUE(vs::VSUiController::HasInstance());
  ASSERT_TRUE(vs::ZRUpgrade::Instance);
  EXPECT_EQ(vs::ZRUpgrade::Instance->spawnUI.size(), 3u);

  vs::Wall& wall = StartFirstLevel();
  ASSERT_EQ(level->DistanceLevel(), 3);
  EXPECT_EQ(wall.Color(), vs::VSColor::Blue);
  EXPECT_EQ(wall.Heals(), 3);
  EXPECT_EQ(ProgressText(), "0/3");
  const float spawnedAt = wall.GetTransform().Position().z;
  world.StepSeconds(0.5);
  EXPECT_LT(wall.GetTransform().Position().z, spawnedAt);  // it comes down the lane

  // Hold the left tank: its blue shots take the blue wall's hit points one by one.
  InputSystem::Current()->InjectMouseMove(ScreenOf(Tank(0)));
  world.Step();
  Manager().OnPressStarted();
  bool damaged = false;
  const bool down = StepUntil(
      [&] {
        Manager().OnPressing();
        damaged = damaged || (wall.Owner().ActiveSelf() && wall.Heals() < 3);
        return !wall.Owner().ActiveSelf();
      },
      6);
  Manager().OnPressEnd();
  EXPECT_GT(Tank(0).ShotCount(), 0);
  EXPECT_TRUE(damaged);
  EXPECT_TRUE(down);
  EXPECT_GE(level->CountDestroy(), 1);
  EXPECT_GT(Manager().Coins(), 0);  // a destroyed wall pays
  world.Step();
  EXPECT_EQ(ProgressText(), std::to_string(level->CountDestroy()) + "/3");

  // The other two lanes, then the win.
  for (int round = 0; round < 4 && Manager().CurrentGameplayState() == GameplayState::Game; ++round)
    for (int lane = 0; lane < 3; ++lane) HoldTank(lane, 1.5);
  // The win ends in the boss fight: tap through it, ten taps a second.
  int frame = 0;
  ASSERT_TRUE(StepUntil(
      [&] {
        if (++frame % 6 == 0) {
          InputSystem::Current()->InjectMouseButton(MouseButton::Left, true, {360, 640});
          InputSystem::Current()->InjectMouseButton(MouseButton::Left, false, {360, 640});
        }
        return Ui().currentStatus == GameplayStatus::LevelCompleted;
      },
      30));
  EXPECT_EQ(Manager().Level(), 1);
  // Stored with the boss's bonus at once: a kill on the win panel loses nothing.
  EXPECT_EQ(world.Store().LoadInt("VS_Level", 0), 1);
  EXPECT_EQ(world.Store().LoadInt("VS_Coins", 0), Manager().Coins());
  EXPECT_TRUE(Ui().panelCompletedUI->ActiveSelf());
  EXPECT_EQ(Ui().textInfoLevelCompleted->text, "Level 1 \n COMPLETED");
  EXPECT_EQ(Ui().countMoneyFromWinPanel->text,
            "x" + std::to_string(Manager().CountCoinsFromLevel()));
  EXPECT_EQ(world.LogCapture().Count(LogLevel::Error), 0) << Errors(world.LogCapture());

  // The next level starts from the win panel's button.
  Click("NextButton");
  EXPECT_TRUE(StepUntil([&] { return Manager().CurrentGameplayState() == GameplayState::Game; }));
  EXPECT_EQ(Manager().CurrentGameLevel()->DistanceLevel(), 5);
}

TEST_F(GameSceneSmoke, AfterASwipeTheWrongColourHealsAndGrowsTheWall) {
  vs::Wall& wall = StartFirstLevel();
  Manager().OnSwiped(vs::VSPlayerTankInputSystem::SwipeType::Left);  // the yellow tower goes left
  world.StepSeconds(0.6);                                            // and lands
  ASSERT_EQ(Tank(0).targetTower->color, vs::VSColor::Yellow);
  HoldTank(0, 3);
  EXPECT_GT(wall.Heals(), 3);
  EXPECT_GT(wall.GetTransform().LocalScale().x, 1.0f);
}

TEST_F(GameSceneSmoke, PauseAndSettingsButtonsSwitchTheirPanels) {
  StartFirstLevel();
  Click("PauseButton");
  EXPECT_TRUE(Ui().panelPauseLevel->ActiveSelf());
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  Click("ResumeButton");
  EXPECT_FALSE(Ui().panelPauseLevel->ActiveSelf());
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_EQ(Ui().currentStatus, GameplayStatus::Gameplay);

  Click("PauseButton");
  Click("LobbyButton");
  ASSERT_TRUE(StepUntil([&] { return Ui().currentStatus == GameplayStatus::MainMenu; }, 1));
  EXPECT_EQ(Manager().CurrentGameLevel(), nullptr);

  Click("buttonOpenSettings");
  EXPECT_TRUE(Ui().panelSettingsGame->ActiveSelf());
  auto* sound = Find("SoundToggle")->GetComponent<vs::VSUIToggle>();
  ASSERT_NE(sound, nullptr);
  EXPECT_TRUE(sound->CurrentState());
  Click("SoundToggle");
  EXPECT_FALSE(sound->CurrentState());
  Click("CloseButton");
  EXPECT_FALSE(Ui().panelSettingsGame->ActiveSelf());
  EXPECT_TRUE(Ui().startUI->ActiveSelf());
}

}  // namespace
}  // namespace content_test
