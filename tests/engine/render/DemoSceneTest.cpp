// The demo scene builds, draws every part of it and answers a click, without an error line.
#include "content/DemoScene.hpp"
#include "engine/render/RenderFixture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

class DemoSceneTest : public testing_support::RenderFixture {};

TEST_F(DemoSceneTest, DrawsTheWorldTheLabelsAndTheUiAndCountsClicks) {
  // Registration has to come first, since the scene is then loaded by name.
  content::RegisterDemoScene();
  world.Engine().LoadFirstScene(content::kDemoSceneName);
  world.Step(3);
  // A reference to the renderer's statistics, so the counts are read before the next step draws
  // another frame.
  const auto& f = render->LastFrame();
  EXPECT_EQ(f.cameras, 2) << "the main camera and the minimap";
  EXPECT_EQ(f.worldTexts, 3);
  EXPECT_GT(f.triangles, 100);
  EXPECT_GT(f.uiElements, 10);

  auto* events = world.Engine().GetSystem<EventSystem>();
  // Adds the event system only if the scene has not brought one, which avoids having two.
  if (!events) events = &world.Engine().AddSystem<EventSystem>();
  auto* button = world.Engine().FindObjectOfType<Button>();
  ASSERT_NE(button, nullptr);
  Vec2 at = button->Owner().GetComponent<RectTransform>()->ScreenRect().Center();
  // Pressing and releasing at the same point inside the button makes one click.
  events->PointerDown(at);
  events->PointerUp(at);
  world.Step();
  bool counted = false;
  // Searches all texts, so the test does not depend on the label's object name. The string,
  // Russian for "presses: 1", must match exactly, so a click counted twice fails too.
  for (Text* t : world.Engine().FindObjectsOfType<Text>())
    counted = counted || t->text == "нажатий: 1";
  EXPECT_TRUE(counted);
  // Checked last so that it covers loading, drawing and the click.
  EXPECT_EQ(world.LogCapture().Count(LogLevel::Error), 0);
}

}  // namespace
