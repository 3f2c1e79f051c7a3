#include <gtest/gtest.h>

#include <vector>

#include "content/game/StopScreen.hpp"
#include "engine/Application.hpp"
#include "engine/Engine.hpp"
#include "engine/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Text.hpp"
#include "support/TestWorld.hpp"

namespace {

using namespace engine;

// In a window the game's stop is a screen over everything, with the reason and QUIT only.
TEST(StopScreenTest, AStopInAWindowShowsTheFirstReasonOverEverythingAndQuitEndsTheRun) {
  testing_support::TestWorld world;
  world.OpenEmptyScene();
  world.Engine().SetHeadless(false);
  Application::SetStopScreen(&content::game::ShowStopScreen);
  Application::StopWithError("Settings asset \"DataBase\" not found: /x/DataBase.json");
  Application::StopWithError("a later fault");
  EXPECT_FALSE(world.Engine().QuitRequested()) << "the player reads it first";

  std::vector<ui::Canvas*> canvases;
  world.Engine().FindObjectsOfType(canvases, true);
  ui::Canvas* stop = nullptr;
  int stops = 0;
  for (auto* c : canvases)
    if (c->Owner().Name() == content::game::kStopScreenCanvas) {
      stop = c;
      ++stops;
    }
  ASSERT_EQ(stops, 1);
  for (auto* c : canvases) EXPECT_LE(c->sortingOrder, stop->sortingOrder) << c->Owner().Name();
  auto* message = stop->GetTransform().Find("Message")->Owner().GetComponent<ui::Text>();
  EXPECT_EQ(message->text, "Settings asset \"DataBase\" not found: /x/DataBase.json");
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Error, "The game cannot go on: a later"));

  stop->GetTransform().Find("StopQuitButton")->Owner().GetComponent<ui::Button>()->Click();
  EXPECT_TRUE(world.Engine().QuitRequested());
}

}  // namespace
