// Pointer presses on the UI: which button gets the click, and whether the pointer is over UI.
#include <gtest/gtest.h>

#include "engine/input/InputSystem.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiObjects.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using namespace engine::ui;
using testing_support::TestWorld;

namespace {

// Presses and releases the pointer on small canvases and records which buttons report a click.
// MakeButton subscribes each button to the shared clicks list, so the list shows both who was
// clicked and in what order. Each test builds its UI, steps the world once and only then points at
// it. Most drive the event system directly through Tap or its two halves; one goes through the
// input system, where an injected event takes effect in a later step.
class EventSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.OpenEmptyScene();
    events = world.Engine().GetSystem<EventSystem>();
    if (!events) events = &world.Engine().AddSystem<EventSystem>();
    canvas = &CreateCanvas("Canvas");
  }
  // A button with an image over the rect; counts its clicks.
  Button& MakeButton(const char* name, Rect r, Transform* parent = nullptr) {
    auto& o = CreateUiObject(name, parent ? *parent : canvas->GetTransform());
    RectOf(o).Place({0, 0}, r.Size(), r.Min());
    o.AddComponent<Image>();
    auto* b = o.AddComponent<Button>();
    // The lambda keeps the name as a pointer, so callers must pass a string that outlives the
    // button, as the literals here do.
    b->onClick += [this, name] { clicks.push_back(name); };
    return *b;
  }
  // Press and release at one point with no step between them, which counts as a full click.
  void Tap(Vec2 p) {
    events->PointerDown(p);
    events->PointerUp(p);
  }
  TestWorld world;
  EventSystem* events = nullptr;
  SceneObject* canvas = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(EventSystemTest, AClickGoesToTheTopMostButtonOnly) {
  MakeButton("below", {100, 100, 200, 200});
  MakeButton("above", {150, 150, 200, 200});  // a later sibling draws on top
  world.Step();
  // (160, 160) lies in both buttons, (120, 120) only in the lower one and (500, 500) in neither,
  // so three taps give two clicks.
  Tap({160, 160});
  Tap({120, 120});
  Tap({500, 500});
  EXPECT_EQ(clicks, (std::vector<std::string>{"above", "below"}));
}

TEST_F(EventSystemTest, AHigherSortingOrderCanvasIsOnTopWhateverTheCreationOrder) {
  auto& top = CreateCanvas("Top", 5);
  MakeButton("front", {0, 0, 300, 300}, &top.GetTransform());
  // Created last and over the same rect, so creation order alone would put it in front; the
  // sorting order of 5 must win.
  MakeButton("back", {0, 0, 300, 300});
  world.Step();
  Tap({50, 50});
  EXPECT_EQ(clicks, (std::vector<std::string>{"front"}));
}

TEST_F(EventSystemTest, AClickNeedsTheReleaseOverTheSameButton) {
  Button& b = MakeButton("ok", {100, 100, 100, 100});
  MakeButton("other", {300, 100, 100, 100});
  world.Step();
  events->PointerDown({150, 150});
  EXPECT_TRUE(b.IsPressed());
  // The release lands on the other button, which spans x from 300 to 400. Neither gets the click:
  // one lacks the release, the other the press.
  events->PointerUp({350, 150});
  EXPECT_FALSE(b.IsPressed());
  EXPECT_TRUE(clicks.empty());
}

TEST_F(EventSystemTest, AChildGraphicPressesItsButton) {
  Button& b = MakeButton("play", {100, 100, 300, 100});
  auto& label = CreateUiObject("Label", b.GetTransform());
  // The label now covers the whole button, so the press meets the text first and must be passed up
  // to the button that is its parent.
  RectOf(label).Stretch();
  label.AddComponent<Text>("Play");
  world.Step();
  Tap({250, 150});
  EXPECT_EQ(clicks, (std::vector<std::string>{"play"}));
}

// A change to make to the cover or the button, with what must follow: whether the pointer counts
// as over UI, and the clicks.
struct BlockCase {
  const char* name;
  std::function<void(SceneObject& cover, Button& below)> setUp;
  bool overUi;
  std::vector<std::string> clicks;
};
// Prints the name in place of the raw bytes GoogleTest would show for a type it cannot print.
void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

class BlockTest : public EventSystemTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BlockTest, WhatCoversAButtonDecidesWhetherItIsClicked) {
  const BlockCase& c = GetParam();
  Button& below = MakeButton("below", {100, 100, 200, 200});
  auto& cover = CreateUiObject("Cover", canvas->GetTransform());
  // The cover spans 0 to 400 both ways and is a later sibling, so it lies over the whole button,
  // and a tap at (150, 150) is inside both.
  RectOf(cover).Place({0, 0}, {400, 400}, {0, 0});
  cover.AddComponent<Image>()->color = Color{0, 0, 0, 0.5f};
  // Applied before the step, so the frame already sees the changed state.
  c.setUp(cover, below);
  world.Step();
  Tap({150, 150});
  EXPECT_EQ(clicks, c.clicks) << c.name;
  EXPECT_EQ(events->IsPointerOverUI({150, 150}), c.overUi) << c.name;
  // Outside the cover and the button, so it is not over UI in any case, whatever blocks or does
  // not.
  EXPECT_FALSE(events->IsPointerOverUI({600, 1000})) << c.name;
}

// Tests are named by index because GoogleTest allows no spaces in names; the readable name comes
// from PrintTo and the failure messages.
INSTANTIATE_TEST_SUITE_P(
    Covers, BlockTest,
    ::testing::Values(
        BlockCase{"a panel image swallows the press", [](SceneObject&, Button&) {}, true, {}},
        BlockCase{
            "a panel that is no ray-cast target lets it through",
            [](SceneObject& cover, Button&) { cover.GetComponent<Image>()->raycastTarget = false; },
            true,
            {"below"}},
        BlockCase{"a group that does not block lets it through",
                  [](SceneObject& cover, Button&) {
                    // The pointer still counts as over UI, because the button beneath takes the
                    // hit.
                    cover.AddComponent<CanvasGroup>()->blocksRaycasts = false;
                  },
                  true,
                  {"below"}},
        BlockCase{"a transparent group still blocks",
                  [](SceneObject& cover, Button&) { cover.AddComponent<CanvasGroup>()->alpha = 0; },
                  true,
                  {}},
        BlockCase{"an inactive panel is not there",
                  [](SceneObject& cover, Button&) { cover.SetActive(false); },
                  true,
                  {"below"}},
        BlockCase{"a button that is not interactable takes the press and does nothing",
                  [](SceneObject& cover, Button& below) {
                    // With the cover gone, the button's own state alone decides the result. It
                    // still takes the hit, so the pointer is over UI although no click follows.
                    cover.SetActive(false);
                    below.interactable = false;
                  },
                  true,
                  {}},
        BlockCase{"a group above the button that is not interactable",
                  [](SceneObject& cover, Button& below) {
                    cover.SetActive(false);
                    // The group sits on the button's own object, so a group's flag must count for
                    // the object that carries it too.
                    below.Owner().AddComponent<CanvasGroup>()->interactable = false;
                  },
                  true,
                  {}},
        BlockCase{"a group that blocks nothing hides the button from the pointer",
                  [](SceneObject& cover, Button& below) {
                    cover.SetActive(false);
                    // The one case where the pointer is not over UI: the cover is inactive and the
                    // button can no longer be hit.
                    below.Owner().AddComponent<CanvasGroup>()->blocksRaycasts = false;
                  },
                  false,
                  {}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(EventSystemTest, ThePressedButtonIsTintedUntilRelease) {
  Button& b = MakeButton("b", {0, 0, 100, 100});
  world.Step();
  Graphic* g = b.TargetGraphic();
  ASSERT_NE(g, nullptr);
  // An element filled in by hand, so that DrawColor can be asked directly without drawing a frame.
  UiElement e{g, {}, false, false, {1, 1}, 1, true, true};
  EXPECT_EQ(g->DrawColor(e), Color::White());
  events->PointerDown({50, 50});
  EXPECT_EQ(g->DrawColor(e), b.pressedColor);
  events->PointerUp({50, 50});
  EXPECT_EQ(g->DrawColor(e), Color::White());
  b.interactable = false;
  // Only the alpha is compared for the disabled state.
  EXPECT_EQ(g->DrawColor(e).a, b.disabledColor.a);
}

TEST_F(EventSystemTest, PointerEventsFromTheInputSystemClickButtons) {
  auto* input = world.Engine().GetSystem<InputSystem>();
  if (!input) input = &world.Engine().AddSystem<InputSystem>();
  MakeButton("touched", {100, 100, 100, 100});
  world.Step();
  // The touch goes down and up in separate frames, while the mouse below does both within one
  // frame; each must give one click.
  input->InjectTouch(PointerEvent::Kind::Down, 1, {150, 150});
  world.Step();
  input->InjectTouch(PointerEvent::Kind::Up, 1, {150, 150});
  world.Step();
  input->InjectMouseButton(MouseButton::Left, true, {120, 120});
  input->InjectMouseButton(MouseButton::Left, false, {120, 120});
  world.Step();
  EXPECT_EQ(clicks, (std::vector<std::string>{"touched", "touched"}));
  // Asked without a point, after the mouse was last used at (120, 120), which is on the button.
  EXPECT_TRUE(events->IsPointerOverUI());
}

TEST_F(EventSystemTest, AButtonDestroyedWhilePressedIsForgotten) {
  Button& b = MakeButton("gone", {0, 0, 100, 100});
  world.Step();
  events->PointerDown({50, 50});
  // The button is pressed at this moment. After the step the event system must no longer refer to
  // it, and b must not be used either, so the test looks only at the clicks.
  Destroy(b.Owner());
  world.Step();
  events->PointerUp({50, 50});
  EXPECT_TRUE(clicks.empty());
}

}  // namespace
