/*
 * Checks the panel fades by their alpha, their interaction flags and the length that Show and Hide
 * return. Most tests use 0.05 s frames against 200 ms fades, so a frame moves alpha by a quarter
 * and four frames finish a fade. The panel must be built after the world, because it opens the
 * scene it lives in.
 */
#include <gtest/gtest.h>

#include "engine/Engine.hpp"
#include "engine/Time.hpp"
#include "engine/anim/TweenSystem.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "support/TestWorld.hpp"
#include "ui/TovuShowHideCanvasGroup.hpp"

using namespace engine;
using testing_support::TestWorld;
using tovu::TovuShowHideCanvasGroup;

namespace {

// A panel with 200 ms fades, built inactive so the lengths are set before it wakes up.
struct Panel {
  explicit Panel(TestWorld& world) {
    world.OpenEmptyScene();
    SceneObject& o = CreateObject("Panel");
    o.SetActive(false);
    group = o.AddComponent<ui::CanvasGroup>();
    fade = o.AddComponent<TovuShowHideCanvasGroup>();
    // The speeds are durations in milliseconds, and Show and Hide return the same unit.
    fade->showSpeed = 200;
    fade->hideSpeed = 200;
    o.SetActive(true);
  }
  // Inert and Live are not opposites: with just one of the two flags set, both are false, so a
  // half-switched panel fails either check.
  bool Inert() const { return !group->interactable && !group->blocksRaycasts; }
  bool Live() const { return group->interactable && group->blocksRaycasts; }
  ui::CanvasGroup* group;
  TovuShowHideCanvasGroup* fade;
};

TEST(TovuShowHideCanvasGroupTest, StartsHiddenAndReturnsTheLengthOnlyOfAFadeItStarts) {
  TestWorld world;
  Panel panel(world);
  EXPECT_EQ(panel.group->alpha, 0);
  EXPECT_TRUE(panel.Inert());
  EXPECT_EQ(panel.fade->Hide(), 0) << "a fresh panel is hidden already";
  EXPECT_EQ(panel.fade->Show(), 200);
  // Zero means that no new fade began, although the panel is not fully visible yet.
  EXPECT_EQ(panel.fade->Show(), 0) << "already on its way in";
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Info, "Awake UI canvas"));
}

TEST(TovuShowHideCanvasGroupTest, FadesOnRealTimeAndIsLiveFromTheStartOfAFadeIn) {
  TestWorld world{0.05};
  Panel panel(world);
  Time::SetTimeScale(0);  // a paused game still opens its panels
  panel.fade->Show();
  EXPECT_EQ(panel.group->alpha, 0);
  EXPECT_TRUE(panel.Live()) << "interactive as soon as the fade in starts";
  world.Step(2);
  // Two frames are 100 of 200 ms. The time scale is zero, so this progress can come only from
  // unscaled time.
  EXPECT_NEAR(panel.group->alpha, 0.5f, 1e-4f);
  world.Step(2);
  EXPECT_FLOAT_EQ(panel.group->alpha, 1);

  EXPECT_EQ(panel.fade->Hide(), 200);
  EXPECT_TRUE(panel.Inert()) << "no longer interactive once the fade out starts";
  EXPECT_FLOAT_EQ(panel.group->alpha, 1);
  world.Step(4);
  EXPECT_FLOAT_EQ(panel.group->alpha, 0);
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Info, "ShowStarted"));
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Info, "HideStarted"));
  // The scale was set through a static call and not on the world, so the test puts it back itself.
  Time::SetTimeScale(1);
}

TEST(TovuShowHideCanvasGroupTest, TurningBackMidFadeJumpsAndForceShowsAtOnce) {
  TestWorld world{0.05};
  Panel panel(world);
  panel.fade->Show(true);
  EXPECT_FLOAT_EQ(panel.group->alpha, 1);
  panel.fade->Hide();
  world.Step(2);
  ASSERT_NEAR(panel.group->alpha, 0.5f, 1e-4f);
  // Back in: the show fade starts over from 0.
  EXPECT_EQ(panel.fade->Show(), 200);
  // Alpha drops from 0.5 to 0 instead of continuing from the middle, which is why the full 200 ms
  // is returned above.
  EXPECT_FLOAT_EQ(panel.group->alpha, 0);
  world.Step();
  EXPECT_NEAR(panel.group->alpha, 0.25f, 1e-4f);

  panel.fade->Hide();
  world.Step();
  // A forced show returns 0 because there is no fade to wait for.
  EXPECT_EQ(panel.fade->Show(true), 0);
  EXPECT_FLOAT_EQ(panel.group->alpha, 1);
  EXPECT_TRUE(panel.Live());

  EXPECT_EQ(panel.fade->Hide(true), 0);
  EXPECT_FLOAT_EQ(panel.group->alpha, 0);
  EXPECT_TRUE(panel.Inert());
}

// A forced change stops both fades: the one running in the other direction must not finish
// the job afterwards.
TEST(TovuShowHideCanvasGroupTest, AForcedChangeStopsTheFadeRunningTheOtherWay) {
  TestWorld world{0.05};
  Panel panel(world);
  panel.fade->Show(true);
  panel.fade->Hide();
  world.Step();
  EXPECT_EQ(panel.fade->Show(true), 0);
  // Six frames are 300 ms, longer than a whole fade, so a fade out left running would have reached
  // 0 by now.
  world.Step(6);
  EXPECT_FLOAT_EQ(panel.group->alpha, 1) << "the fade out must not hide it again";
  EXPECT_TRUE(panel.Live());
  // A full length here shows that the forced show also updated the remembered direction. Otherwise
  // Hide would take the panel for hidden and return 0.
  EXPECT_EQ(panel.fade->Hide(), 200);
  world.Step(6);
  EXPECT_EQ(panel.fade->Show(), 200) << "a later show still fades in";
  world.Step(6);
  EXPECT_FLOAT_EQ(panel.group->alpha, 1);

  // The same sequence mirrored: a forced hide has to stop a fade in that is one frame old.
  panel.fade->Hide(true);
  panel.fade->Show();
  world.Step();
  EXPECT_EQ(panel.fade->Hide(true), 0);
  world.Step(6);
  EXPECT_FLOAT_EQ(panel.group->alpha, 0) << "the fade in must not bring it back";
  EXPECT_TRUE(panel.Inert());
  EXPECT_EQ(panel.fade->Show(), 200);
  world.Step(6);
  EXPECT_FLOAT_EQ(panel.group->alpha, 1);
  EXPECT_TRUE(panel.Live());
}

TEST(TovuShowHideCanvasGroupTest, ADestroyedPanelLeavesNoTweenBehind) {
  TestWorld world{0.05};
  Panel panel(world);
  // Taken before Show, yet the count must later fall by two below it, so both fades are already
  // counted once the panel has woken.
  const int withPanel = TweenSystem::Current()->ActiveCount();
  panel.fade->Show();
  world.Step();
  Destroy(panel.fade->Owner());
  world.Step(6);
  EXPECT_EQ(TweenSystem::Current()->ActiveCount(), withPanel - 2) << "both fades go with the panel";
}

}  // namespace
