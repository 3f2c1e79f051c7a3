// The tutorial screens as they are drawn over a level. Set VARDO_SHOT_DIR to keep the pictures
// as PNG files.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/GameSceneFixture.hpp"
#include "content/game/GameLook.hpp"
#include "game/gameplay/VSPlayerTankInputSystem.hpp"
#include "game/onboarding/VSOnBoarding.hpp"

namespace content_test {
namespace {

using namespace engine;
namespace palette = content::game::palette;

using OnBoardingLook = GameSceneWorld;

TEST_F(OnBoardingLook, EachScreenShowsItsLessonOverTheLevel) {
  tutorialSeen = false;
  OpenGame();
  ASSERT_TRUE(world.Engine().FindObjectOfType<vs::VSOnBoarding>());
  Click("StartButton");
  ASSERT_TRUE(
      StepUntil([&] { return Manager().CurrentGameplayState() == vs::GameplayState::Game; }));

  // What tells each screen apart: the ring on the tank, the three colours, the minus and plus.
  struct Lesson {
    const char* name;
    std::vector<Color> colours;
  };
  const Lesson lessons[3] = {
      {"onboarding-1-press", {palette::kGold}},
      {"onboarding-2-colours", {Color::FromRgb(0xff5a4e), Color::FromRgb(0x5ef08a)}},
      {"onboarding-3-swipe",
       {vs::VSColorValue(vs::VSColor::Blue), vs::VSColorValue(vs::VSColor::Yellow),
        vs::VSColorValue(vs::VSColor::Red)}},
  };
  for (int i = 0; i < 3; ++i) {
    const std::string screen = "OnBoard" + std::to_string(i + 1);
    // One lesson a level; the swipe lesson once the towers no longer match the walls.
    if (i > 0) {
      Manager().SetGameplayState(vs::GameplayState::Lobby);
      ASSERT_TRUE(StepUntil([&] { return Find("StartButton") != nullptr; }));
      Click("StartButton");
      ASSERT_TRUE(
          StepUntil([&] { return Manager().CurrentGameplayState() == vs::GameplayState::Game; }));
    }
    if (i == 2) {
      world.StepSeconds(1.5);
      Manager().OnSwiped(vs::VSPlayerTankInputSystem::SwipeType::Left);
    }
    ASSERT_TRUE(StepUntil([&] { return Find(screen) != nullptr; }, 6)) << screen;
    world.StepSeconds(0.3);
    auto image = Shot(lessons[i].name);
    ASSERT_TRUE(image);
    // The card with the screen's own colours, and its button.
    EXPECT_GT(CountNear(*image, palette::kPanel, 30), 100000) << screen;
    EXPECT_GT(CountNear(*image, palette::kGreen, 30), 10000) << screen << " button";
    for (Color c : lessons[i].colours) EXPECT_GT(CountNear(*image, c, 30), 800) << screen;
    Click("CloseOnBoard");
  }
}

}  // namespace
}  // namespace content_test
