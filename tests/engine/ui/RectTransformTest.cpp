// UI layout: anchors, pivot, size and position to screen rects.
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiObjects.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using namespace engine::ui;
using testing_support::TestWorld;

namespace {

// Each case feeds five layout inputs and the rectangle they must give, written as left, bottom,
// width, height with y growing upwards.
struct LayoutCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
  Rect expected;  // on the 720 x 1280 screen
};
// googletest finds this overload by argument-dependent lookup, so a failing case shows its name
// instead of the struct's raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {
 protected:
  void SetUp() override { world.OpenEmptyScene(); }
  TestWorld world;
};

TEST_P(LayoutTest, PlacesTheRectOnTheScreen) {
  const LayoutCase& c = GetParam();
  auto& canvas = CreateCanvas("Canvas");
  auto& o = CreateUiObject("E", canvas.GetTransform());
  RectTransform& rt = RectOf(o);
  rt.anchorMin = c.anchorMin;
  rt.anchorMax = c.anchorMax;
  rt.pivot = c.pivot;
  rt.sizeDelta = c.sizeDelta;
  rt.SetAnchoredPosition(c.anchored);
  EXPECT_EQ(rt.ScreenRect(), c.expected) << c.name;
  // The position read back must equal the one set, with stretched anchors too, so getter and
  // setter have to stay inverses.
  EXPECT_EQ(rt.AnchoredPosition(), c.anchored);
}

// In the top-right case the anchor is (720, 1280), the offset puts the pivot at (700, 1250), and
// pivot (1, 1) sets the corner a full size back, at (500, 1170). Where anchors are apart,
// sizeDelta adds to the span between them: 720 - 20 = 700 wide for the inset case.
INSTANTIATE_TEST_SUITE_P(
    Anchors, LayoutTest,
    ::testing::Values(
        LayoutCase{"centred",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {100, 50},
                   {0, 0},
                   {310, 615, 100, 50}},
        LayoutCase{
            "bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {10, 20, 100, 50}},
        LayoutCase{"top-right, pivot top-right",
                   {1, 1},
                   {1, 1},
                   {1, 1},
                   {200, 80},
                   {-20, -30},
                   {500, 1170, 200, 80}},
        LayoutCase{"stretched, inset 10",
                   {0, 0},
                   {1, 1},
                   {0.5f, 0.5f},
                   {-20, -20},
                   {0, 0},
                   {10, 10, 700, 1260}},
        LayoutCase{"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 120}, {0, 0}, {0, 1160, 720, 120}}));

class RectTransformTest : public ::testing::Test {
 protected:
  void SetUp() override { world.OpenEmptyScene(); }
  TestWorld world;
};

TEST_F(RectTransformTest, ChildrenLayOutInsideTheirParent) {
  auto& canvas = CreateCanvas("Canvas");
  auto& panel = CreateUiObject("Panel", canvas.GetTransform());
  RectOf(panel).Place({0, 0}, {400, 300}, {50, 100});
  auto& child = CreateUiObject("Child", panel.GetTransform());
  // The insets run left, bottom, right, top: the corner is (50 + 10, 100 + 20) and the size is 400
  // - 10 - 30 by 300 - 20 - 40.
  RectOf(child).Stretch(10, 20, 30, 40);
  EXPECT_EQ(RectOf(child).ScreenRect(), (Rect{60, 120, 360, 240}));

  // The parent grows: the stretched child follows, a corner-anchored one keeps its offset.
  auto& corner = CreateUiObject("Corner", panel.GetTransform());
  // The given point serves as both anchor and pivot: the panel's corner (450, 400) less 5 and less
  // the size 20 gives (425, 375).
  RectOf(corner).Place({1, 1}, {20, 20}, {-5, -5});
  EXPECT_EQ(RectOf(corner).ScreenRect(), (Rect{425, 375, 20, 20}));
  // This is a plain field write with no layout call after it, so the next ScreenRect() of each
  // child must already reflect it.
  RectOf(panel).sizeDelta = {500, 400};
  EXPECT_EQ(RectOf(child).ScreenRect(), (Rect{60, 120, 460, 340}));
  EXPECT_EQ(RectOf(corner).ScreenRect(), (Rect{525, 475, 20, 20}));
  EXPECT_EQ(RectOf(corner).AnchoredPosition(), (Vec2{-5, -5}));
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheRect) {
  // A floating label is placed at a screen point through its transform.
  auto& canvas = CreateCanvas("Canvas");
  auto& label = CreateUiObject("Label", canvas.GetTransform());
  RectOf(label).sizeDelta = {80, 40};
  label.GetTransform().SetPosition({200, 300, 0});
  EXPECT_EQ(RectOf(label).ScreenRect().Center(), (Vec2{200, 300}));
  // The default anchors meet at the canvas centre, (360, 640), so the offset becomes (-160, -340).
  EXPECT_EQ(RectOf(label).AnchoredPosition(), (Vec2{200 - 360, 300 - 640}));
}

TEST_F(RectTransformTest, ScaleSizesTheRectAndANegativeScaleFlipsIt) {
  auto& canvas = CreateCanvas("Canvas");
  auto& arrow = CreateUiObject("Arrow", canvas.GetTransform());
  RectOf(arrow).sizeDelta = {100, 50};
  arrow.GetTransform().SetLocalScale({-2, 1, 1});
  // Scaling works about the central pivot: 100 x 2 = 200 wide, from 360 - 100 = 260. The width
  // stays positive, and FlipX() alone carries the sign.
  EXPECT_EQ(RectOf(arrow).ScreenRect(), (Rect{260, 615, 200, 50}));
  EXPECT_TRUE(RectOf(arrow).FlipX());
  EXPECT_FALSE(RectOf(arrow).FlipY());
}

}  // namespace
