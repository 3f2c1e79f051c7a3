// The tutorial on the game scene: three screens over a new player's first levels, one a level
// at a calm moment, each holding the level still until its button closes it; a returning player
// sees none; a reset runs it again; an interrupted run is not remembered as seen.
#include <gtest/gtest.h>

#include <string>

#include "content/GameSceneFixture.hpp"
#include "content/game/OnboardingUi.hpp"
#include "engine/Log.hpp"
#include "engine/input/GamepadSystem.hpp"
#include "game/gameplay/Level.hpp"
#include "game/gameplay/VSPlayerTankInputSystem.hpp"
#include "game/onboarding/VSOnBoarding.hpp"
#include "support/TestWorld.hpp"

namespace content_test {
namespace {

using namespace engine;
using vs::GameplayState;
using vs::VSOnBoarding;

class OnBoardingGame : public GameSceneWorld {
 protected:
  void SetUp() override {
    tutorialSeen = false;
    OpenGame();
    onBoarding = world.Engine().FindObjectOfType<VSOnBoarding>();
    ASSERT_TRUE(onBoarding);
  }

  bool Completed() { return world.Store().LoadBool(vs::ZRGameManager::OnBoardKey, false); }
  // The screen showing now (1 to 3), or 0.
  int Shown() {
    for (int i = 1; i <= 3; ++i)
      if (Find("OnBoard" + std::to_string(i))) return i;
    return 0;
  }

  void StartLevel() {
    Click("StartButton");
    ASSERT_TRUE(StepUntil([&] { return Manager().CurrentGameplayState() == GameplayState::Game; }));
  }
  void BackToLobbyAndStart() {
    Manager().SetGameplayState(GameplayState::Lobby);
    ASSERT_TRUE(StepUntil([&] { return Find("StartButton") != nullptr; }));
    StartLevel();
  }
  // A level started afresh, its first wall on the track, and the towers turned round so the
  // lanes' walls want other colours: what the swipe lesson waits for.
  void StartLevelNeedingASwipe() {
    BackToLobbyAndStart();
    world.StepSeconds(1.5);
    Manager().OnSwiped(vs::VSPlayerTankInputSystem::SwipeType::Left);
  }
  // Closes each screen as soon as it shows, until the tutorial is over: one a level, the swipe
  // lesson in a level that needs it (without a gameplay manager there are no levels to wait for).
  void CloseEveryScreen(bool levels = true) {
    for (int i = 1; i <= 3; ++i) {
      if (levels && i == 2) BackToLobbyAndStart();
      if (levels && i == 3) StartLevelNeedingASwipe();
      ASSERT_TRUE(StepUntil([&] { return Shown() == i; }, 6)) << "screen " << i;
      Click("CloseOnBoard");
    }
    world.Step();
  }
  // Where the first object of the level on the track is now.
  Vec3 FirstObjectPosition() {
    SceneObject* o = Manager().CurrentGameLevel()->LevelObjects.at(0).CurrentObject();
    return o && o->ActiveSelf() ? o->GetTransform().Position() : Vec3{0, 0, -1000};
  }

  VSOnBoarding* onBoarding = nullptr;
};

TEST_F(OnBoardingGame, FirstLevelShowsTheScreensOnTheirScheduleAndRemembersTheEnd) {
  StartLevel();
  world.StepSeconds(1.9);
  EXPECT_EQ(Shown(), 0);
  world.StepSeconds(0.2);
  ASSERT_EQ(Shown(), 1);

  // The level stands still under the screen and the panels are closed.
  EXPECT_TRUE(Manager().IsPauseGamePlay());
  EXPECT_FALSE(Ui().progressUI->ActiveSelf());
  const Vec3 held = FirstObjectPosition();
  ASSERT_GT(held.z, 0) << "an object should be on the track by now";
  world.StepSeconds(1);
  EXPECT_EQ(FirstObjectPosition().z, held.z);

  Click("CloseOnBoard");
  world.Step();
  EXPECT_EQ(Shown(), 0);
  EXPECT_FALSE(Manager().IsPauseGamePlay());
  world.StepSeconds(0.5);
  EXPECT_LT(FirstObjectPosition().z, held.z) << "the level goes on once the screen is closed";

  // One lesson a level: the rest of this one plays on without a card.
  world.StepSeconds(8);
  EXPECT_EQ(Shown(), 0);
  EXPECT_FALSE(Completed());

  // The next level: the second lesson two seconds in, play being calm.
  BackToLobbyAndStart();
  world.StepSeconds(1.9);
  EXPECT_EQ(Shown(), 0);
  ASSERT_TRUE(StepUntil([&] { return Shown() == 2; }, 1));
  EXPECT_TRUE(Manager().IsPauseGamePlay());
  EXPECT_EQ(onBoarding->NumberCurrentOnBoard(), 1);
  Click("CloseOnBoard");
  world.Step();

  // The swipe lesson waits for walls that need another tower: the first level's match their
  // lanes, until the towers are turned round.
  BackToLobbyAndStart();
  world.StepSeconds(4);
  EXPECT_EQ(Shown(), 0);
  Manager().OnSwiped(vs::VSPlayerTankInputSystem::SwipeType::Left);
  ASSERT_TRUE(StepUntil([&] { return Shown() == 3; }, 2));
  Click("CloseOnBoard");
  world.Step();
  EXPECT_TRUE(Completed());
  EXPECT_FALSE(Manager().IsPauseGamePlay());

  // Seen once: the next level start shows nothing.
  BackToLobbyAndStart();
  world.StepSeconds(8);
  EXPECT_EQ(Shown(), 0);
}

// A short first level ends before the last lessons: they wait for the next level's play rather
// than cover the boss battle or the results, and that level's start begins no second tutorial.
TEST_F(OnBoardingGame, AScreenFallingDueAfterTheLevelWaitsForTheNextLevel) {
  StartLevel();
  ASSERT_TRUE(StepUntil([&] { return Shown() == 1; }, 3));
  Click("CloseOnBoard");
  world.StepSeconds(4.5);
  // The second lesson falls due half a second into the lost level's last second.
  Manager().SetGameplayState(GameplayState::Lose);
  world.StepSeconds(3);
  EXPECT_EQ(Shown(), 0) << "nothing over the lost level's panel";

  BackToLobbyAndStart();
  ASSERT_TRUE(StepUntil([&] { return Shown() == 2; }, 3))
      << "the second lesson comes as the level plays";
  Click("CloseOnBoard");
  StartLevelNeedingASwipe();
  ASSERT_TRUE(StepUntil([&] { return Shown() == 3; }, 6));
  Click("CloseOnBoard");
  world.StepSeconds(8);
  EXPECT_TRUE(Completed());
  EXPECT_EQ(Shown(), 0);
  EXPECT_TRUE(world.LogCapture().Texts(LogLevel::Error).empty());
}

TEST_F(OnBoardingGame, AReturningPlayerSeesNoScreen) {
  world.Store().SaveBool(vs::ZRGameManager::OnBoardKey, true);
  StartLevel();
  for (int i = 0; i < 13 * 60 && Manager().CurrentGameplayState() == GameplayState::Game; ++i) {
    world.Step();
    ASSERT_EQ(Shown(), 0);
  }
  EXPECT_FALSE(Manager().IsPauseGamePlay());
}

TEST_F(OnBoardingGame, ReplayingTheTutorialRunsItAgainFromTheFirstScreen) {
  StartLevel();
  CloseEveryScreen();
  ASSERT_TRUE(Completed());

  content::game::ReplayTutorialAction()();
  EXPECT_FALSE(Completed());
  EXPECT_EQ(onBoarding->NumberCurrentOnBoard(), 0);
  BackToLobbyAndStart();
  world.StepSeconds(2.1);
  EXPECT_EQ(Shown(), 1);
}

TEST_F(OnBoardingGame, AnInterruptedTutorialIsNotRememberedAndLeavesNothingBroken) {
  StartLevel();
  ASSERT_TRUE(StepUntil([&] { return Shown() == 1; }, 3));
  Click("CloseOnBoard");
  world.StepSeconds(1);

  // The scene's tutorial goes while it waits for the second screen: the run ends quietly.
  world.Engine().Destroy(onBoarding->Owner());
  world.StepSeconds(12);
  EXPECT_FALSE(Completed());
  EXPECT_FALSE(Manager().IsPauseGamePlay());
  EXPECT_TRUE(world.LogCapture().Texts(LogLevel::Error).empty());

  // A fresh one (the next start of the game) begins with the first screen again.
  onBoarding = content::game::BuildOnboarding(Find("GameCanvas")->GetTransform());
  BackToLobbyAndStart();
  world.StepSeconds(2.1);
  EXPECT_EQ(Shown(), 1);
}

TEST_F(OnBoardingGame, TheTutorialCarriesOnWithoutTheGameplayManager) {
  StartLevel();
  ASSERT_TRUE(StepUntil([&] { return Shown() == 1; }, 3));
  world.Engine().Destroy(Manager());
  world.Step();
  ASSERT_FALSE(vs::ZRGameManager::HasInstance());

  CloseEveryScreen(false);
  EXPECT_TRUE(Completed());
  EXPECT_FALSE(vs::ZRGameManager::HasInstance()) << "no manager made on demand";
}

// One modal at a time: a card hides the play panels only while it is up, Esc under it opens
// no pause panel, a card that falls due while the pause panel is up waits for play to resume,
// and closing it brings the coins, the progress and the pause button back.
TEST_F(OnBoardingGame, ACardIsTheOnlyModalAndClosingItRestoresThePlayPanels) {
  StartLevel();
  ASSERT_TRUE(StepUntil([&] { return Shown() == 1; }, 4));
  EXPECT_FALSE(Ui().moneyUI->ActiveSelf());
  world.Engine().GetSystem<InputSystem>()->InjectKey(engine::Key::Escape, true);
  world.Step();
  world.Engine().GetSystem<InputSystem>()->InjectKey(engine::Key::Escape, false);
  world.Step();
  EXPECT_FALSE(Ui().panelPauseLevel->ActiveSelf()) << "Esc under a card opens no second modal";
  if (auto* pad = engine::GamepadSystem::Current()) {
    pad->InjectButton(engine::GamepadButton::Start, true);
    world.Step();
    pad->InjectButton(engine::GamepadButton::Start, false);
    world.Step();
    EXPECT_FALSE(Ui().panelPauseLevel->ActiveSelf()) << "nor does a gamepad's Start";
  } else {
    ADD_FAILURE() << "the game world has no gamepad system";
  }
  EXPECT_EQ(Shown(), 1);

  Click("CloseOnBoard");
  world.Step();
  for (auto* panel : {&Ui().moneyUI, &Ui().progressUI, &Ui().panelBuffUI})
    EXPECT_TRUE((*panel)->ActiveSelf()) << (*panel)->Name() << " is back after the card";
  EXPECT_EQ(Ui().currentStatus, vs::GameplayStatus::Gameplay);

  // Paused in the next level before the second card falls due: it waits for the pause to end.
  BackToLobbyAndStart();
  world.StepSeconds(1.5);
  Click("PauseButton");
  world.StepSeconds(3);
  EXPECT_TRUE(Ui().panelPauseLevel->ActiveSelf());
  EXPECT_EQ(Shown(), 0) << "no card over the pause panel";
  Click("ResumeButton");
  // Due once 5 s of play have passed since the first card was closed.
  ASSERT_TRUE(StepUntil([&] { return Shown() == 2; }, 4));
  EXPECT_FALSE(Ui().panelPauseLevel->ActiveSelf());
}

// The window losing focus (or being minimised) pauses a level in play and shows the pause
// panel; getting the focus back leaves it paused for the player to resume. Under a card the
// card stays the one modal.
TEST_F(OnBoardingGame, FocusLossPausesPlayAndShowsThePausePanelUntilThePlayerResumes) {
  StartLevel();
  ASSERT_TRUE(StepUntil([&] { return Shown() == 1; }, 4));
  world.Engine().NotifyPause(true);
  world.Step();
  EXPECT_FALSE(Ui().panelPauseLevel->ActiveSelf());
  world.Engine().NotifyPause(false);
  Click("CloseOnBoard");
  world.Step();

  world.Engine().NotifyPause(true);
  world.Step();
  EXPECT_TRUE(Manager().IsPause());
  EXPECT_TRUE(Ui().panelPauseLevel->ActiveSelf());
  world.Engine().NotifyPause(false);
  world.StepSeconds(2);
  EXPECT_TRUE(Manager().IsPause()) << "play never resumes by itself";
  EXPECT_TRUE(Ui().panelPauseLevel->ActiveSelf());
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  Click("ResumeButton");
  world.Step();
  EXPECT_FALSE(Manager().IsPause());
}

// The component on its own: fewer screens than the tutorial has steps, and no gameplay manager.
TEST(OnBoardingScreens, MissingScreensAreReportedAndTheRestStillRuns) {
  testing_support::TestWorld world;
  world.OpenEmptyScene();
  auto& host = world.Engine().CreateObject("Tutorial");
  auto* onBoarding = host.AddComponent<VSOnBoarding>();
  auto* only = &world.Engine().CreateObject("OnlyScreen");
  only->SetActive(false);
  onBoarding->onBoard.emplace_back(only);

  onBoarding->StartOnBoards();
  world.StepSeconds(2.1);
  ASSERT_TRUE(only->ActiveSelf());
  onBoarding->CloseOnBoard();
  EXPECT_FALSE(only->ActiveSelf());
  world.StepSeconds(11);

  const auto errors = world.LogCapture().Texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("index 1"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("index 2"), std::string::npos) << errors[1];
  EXPECT_TRUE(world.Store().LoadBool(vs::ZRGameManager::OnBoardKey, false));
}

}  // namespace
}  // namespace content_test
