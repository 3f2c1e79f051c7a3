#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/SceneObject.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/ui/Text.hpp"
#include "input/ActiveGesture.hpp"
#include "input/PointerInputManager.hpp"
#include "input/SwipeInput.hpp"
#include "input/TovuGestureController.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using testing_support::TestWorld;
using tovu::ActiveGesture;
using tovu::PointerInput;
using tovu::PointerInputManager;
using tovu::SwipeInput;
using tovu::TapInput;
using tovu::TovuGestureController;

namespace {

// Holds one event of either sort: the handlers fill the tap or the swipe and leave the other at
// its default. An unfilled tap has no RawGesture, which is how a test can tell the two apart.
struct SeenGesture {
  std::string name;
  TapInput tap;
  SwipeInput swipe;
};

// Mouse, manager and controller wired as in the game scene; every gesture event is recorded.
class TovuGestureControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.OpenEmptyScene();
    input = InputSystem::Current();
    auto& o = CreateObject("Input");
    manager = o.AddComponent<PointerInputManager>();
    controller = o.AddComponent<TovuGestureController>();
    // The manager has to be set before the step at the end of the setup, because that frame is
    // when the controller subscribes to it.
    controller->inputManager = manager;
    auto tap = [this](const char* name) {
      return [this, name](const TapInput& t) { seen.push_back({name, t, {}}); };
    };
    auto swipe = [this](const char* name) {
      return [this, name](const SwipeInput& s) { seen.push_back({name, {}, s}); };
    };
    controller->Pressed += tap("Pressed");
    controller->UpdatePressed += tap("UpdatePressed");
    controller->Tapped += tap("Tapped");
    controller->Released += tap("Released");
    controller->PotentiallySwiped += swipe("PotentiallySwiped");
    controller->Swiped += swipe("Swiped");
    world.Step();  // the controller subscribes on its first frame
  }

  void Down(Vec2 p, double t) { Send(MouseButton::Left, true, p, t); }
  void Up(Vec2 p, double t) { Send(MouseButton::Left, false, p, t); }
  // Like Send, this runs a frame after its event, so each call is one event in a frame of its own.
  void Move(Vec2 p, double t) {
    input->InjectMouseMove(p, t);
    world.Step();
  }
  void Send(MouseButton b, bool down, Vec2 p, double t) {
    input->InjectMouseButton(b, down, p, t);
    world.Step();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (auto& s : seen) out.push_back(s.name);
    return out;
  }
  int Count(const std::string& name) const {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (auto& s : seen) n += s.name == name;
    return n;
  }

  // Declared before the world: tearing the world down releases what is still pressed.
  std::vector<SeenGesture> seen;
  TestWorld world;
  InputSystem* input = nullptr;
  PointerInputManager* manager = nullptr;
  TovuGestureController* controller = nullptr;
};

TEST_F(TovuGestureControllerTest, QuickStillPressIsATap) {
  Down({200, 300}, 1.0);
  Up({200, 300}, 1.08);
  // A press released without a drag raises no UpdatePressed, and the tap comes in place of
  // Released, not in addition to it.
  ASSERT_EQ(Names(), (std::vector<std::string>{"Pressed", "Tapped"}));
  const TapInput& tap = seen[1].tap;
  EXPECT_FLOAT_EQ(tap.TapDrift, 0);
  // The duration is the difference of the two event times, 1.08 - 1.0, which floating point does
  // not give exactly, hence the tolerance. The time stamp is the release time itself and can be
  // compared as it is.
  EXPECT_NEAR(tap.TapDuration, 0.08, 1e-9);
  EXPECT_DOUBLE_EQ(tap.TimeStamp, 1.08);
  EXPECT_EQ(tap.PressPosition, (Vec2{200, 300}));
  EXPECT_EQ(tap.RawGesture->InputId, -1);
  // A finished gesture is dropped from tracking, which frees its id for the next press.
  EXPECT_EQ(controller->ActiveCount(), 0u);
}

// Finished gestures are used again for later presses, but never one a listener still holds.
TEST_F(TovuGestureControllerTest, APressStartsAFreshGestureAndLeavesAKeptOneAlone) {
  Down({200, 300}, 1.0);
  Move({260, 300}, 1.05);
  Up({260, 300}, 1.7);  // too slow for a swipe: a release
  ASSERT_EQ(Names().back(), "Released");
  const std::shared_ptr<const ActiveGesture> kept = seen.back().tap.RawGesture;
  ASSERT_NE(kept, nullptr);
  seen.clear();  // the listener lets go of every other copy

  for (int round = 0; round < 2; ++round) {
    const Vec2 at{50.0f + 10.0f * static_cast<float>(round), 80};
    const double t = 2.0 + round;
    Down(at, t);
    const ActiveGesture* fresh = controller->FindGesture(-1);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, kept.get());
    EXPECT_EQ(fresh->StartPosition(), at);
    EXPECT_DOUBLE_EQ(fresh->StartTime(), t);
    EXPECT_EQ(fresh->Samples, 1);
    EXPECT_FLOAT_EQ(fresh->TravelDistance, 0);
    Up(at, t + 0.05);
    EXPECT_EQ(Names().back(), "Tapped") << "round " << round;
    seen.clear();
  }
  EXPECT_EQ(kept->StartPosition(), (Vec2{200, 300})) << "the kept gesture is as it ended";
  EXPECT_EQ(kept->EndPosition, (Vec2{260, 300}));
}

TEST_F(TovuGestureControllerTest, StillHoldTooLongForATapIsARelease) {
  Down({200, 300}, 1.0);
  // Nothing moves, as in the tap test; only the hold grows from 0.08 to 0.3 seconds, and that
  // alone turns the tap into a release.
  Up({200, 300}, 1.3);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Pressed", "Released"}));
}

TEST_F(TovuGestureControllerTest, StraightStrokeIsASwipeAnnouncedOnceItPassesTenPixels) {
  Down({100, 500}, 1.0);
  // Twenty moves of 5 pixels, 10 milliseconds apart, from x = 105 to x = 200. The first leaves the
  // travel at 5 and the second brings it to 10, so 19 of the 20 drags announce a possible swipe.
  for (int i = 1; i <= 20; ++i) Move({100.0f + 5.0f * static_cast<float>(i), 500}, 1.0 + 0.01 * i);
  Up({200, 500}, 1.2);
  EXPECT_EQ(Count("UpdatePressed"), 20);
  EXPECT_EQ(Count("PotentiallySwiped"), 19);
  // The first 5 pixels are not enough; from 10 on every drag may be a swipe.
  auto names = Names();
  ASSERT_GE(names.size(), 4u);
  // Within one drag UpdatePressed comes before PotentiallySwiped. The second update here is the
  // first 5-pixel step, and the announcement follows only the one after it.
  EXPECT_EQ(
      (std::vector<std::string>(names.begin(), names.begin() + 4)),
      (std::vector<std::string>{"Pressed", "UpdatePressed", "UpdatePressed", "PotentiallySwiped"}));
  ASSERT_EQ(names.back(), "Swiped");
  const SwipeInput& swipe = seen.back().swipe;
  EXPECT_FLOAT_EQ(swipe.SwipeSameness, 1);
  // 100 pixels in 0.2 seconds make 500 pixels per second. The release is at the last move's
  // position, so it adds nothing to the distance.
  EXPECT_NEAR(swipe.SwipeVelocity, 500, 1e-3);
  EXPECT_FLOAT_EQ(swipe.TravelDistance, 100);
  EXPECT_EQ(swipe.SwipeDirectionRightTop, (Vec2{1, 0}));
  EXPECT_EQ(swipe.InputId, -1);
}

TEST_F(TovuGestureControllerTest, StrokeThatTurnsBackIsAPlainRelease) {
  Down({100, 500}, 1.0);
  // Ten steps of 10 pixels to the right, then ten equal steps back to the start.
  for (int i = 1; i <= 10; ++i) Move({100.0f + 10.0f * static_cast<float>(i), 500}, 1.0 + 0.02 * i);
  for (int i = 1; i <= 10; ++i) Move({200.0f - 10.0f * static_cast<float>(i), 500}, 1.2 + 0.02 * i);
  Up({100, 500}, 1.4);
  EXPECT_GT(Count("PotentiallySwiped"), 0);  // on the way out it looked like one
  ASSERT_EQ(Names().back(), "Released");
  EXPECT_EQ(Count("Swiped") + Count("Tapped"), 0);
  // The steps right and left cancel out, so the sameness falls from 1 to about 0. The drift is the
  // length of the path and not the distance between its ends: 100 out and 100 back give 200,
  // although the pointer finishes where it began.
  EXPECT_NEAR(seen.back().tap.RawGesture->SwipeDirectionSameness, 0, 1e-4);
  EXPECT_FLOAT_EQ(seen.back().tap.TapDrift, 200);
}

TEST_F(TovuGestureControllerTest, SwipeDirectionIsReportedOnTheRightAndUpAxes) {
  struct Case {
    Vec2 direction;
  };
  // The second direction is not quite of length 1, which is why the expected value is normalised
  // below. The slanted ones would also show a result snapped to an axis, and the last one a lost
  // sign.
  const Case cases[] = {{{0.6f, 0.8f}}, {{0.49f, 0.87f}}, {{-1, 0}}};
  double t = 1.0;
  for (const Case& c : cases) {
    // The record is emptied so that the last entry belongs to this case, and each case starts a
    // second later to keep event times rising.
    seen.clear();
    Vec2 start{360, 400};
    Down(start, t);
    Move(start + c.direction * 50, t + 0.05);
    Up(start + c.direction * 100, t + 0.1);
    t += 1;
    ASSERT_EQ(Names().back(), "Swiped");
    Vec2 d = seen.back().swipe.SwipeDirectionRightTop;
    Vec2 expected = c.direction.Normalized();
    EXPECT_NEAR(d.x, expected.x, 1e-5);
    EXPECT_NEAR(d.y, expected.y, 1e-5);
  }
}

TEST_F(TovuGestureControllerTest, ContactsAreTrackedIndependentlyByInputId) {
  // Straight to the handlers: the pointer bindings hold back a second finger's press.
  PointerInput a{true, 1, {100, 100}};
  PointerInput b{true, 2, {500, 100}};
  // Two strokes overlap in time. Contact 1 moves 100 pixels in 0.1 seconds and ends as a swipe.
  // Contact 2 moves a single pixel and lifts after 0.07 seconds, which is still a tap, so a small
  // drift is tolerated.
  controller->OnPressed(a, 1.0);
  controller->OnPressed(b, 1.01);
  a.Position = {150, 100};
  controller->OnDragged(a, 1.05);
  b.Position = {501, 100};
  controller->OnDragged(b, 1.06);
  controller->OnReleased(b, 1.08);
  a.Position = {200, 100};
  controller->OnReleased(a, 1.1);
  std::vector<std::string> one, two;
  for (auto& s : seen) {
    // A swipe entry has an empty tap, so its id has to be read from the swipe.
    int id = s.tap.RawGesture ? s.tap.RawGesture->InputId : s.swipe.InputId;
    (id == 1 ? one : two).push_back(s.name);
  }
  EXPECT_EQ(one,
            (std::vector<std::string>{"Pressed", "UpdatePressed", "PotentiallySwiped", "Swiped"}));
  EXPECT_EQ(two, (std::vector<std::string>{"Pressed", "UpdatePressed", "Tapped"}));
  EXPECT_EQ(controller->ActiveCount(), 0u);
}

TEST_F(TovuGestureControllerTest, SecondPressOfAnIdThatIsDownIsRefused) {
  controller->OnPressed({true, 3, {10, 10}}, 1.0);
  // The refusal must leave no trace: Pressed is not raised again, and the gesture under id 3 keeps
  // its first start position, (10, 10).
  EXPECT_THROW(controller->OnPressed({true, 3, {90, 90}}, 1.1), std::invalid_argument);
  EXPECT_EQ(Count("Pressed"), 1);
  ASSERT_NE(controller->FindGesture(3), nullptr);
  EXPECT_EQ(controller->FindGesture(3)->StartPosition(), (Vec2{10, 10}));
  // Drags and releases of ids nobody pressed say nothing.
  controller->OnDragged({true, 4, {5, 5}}, 1.2);
  controller->OnReleased({false, 4, {5, 5}}, 1.3);
  // Only the very first press is on record, so the unknown id 4 raised no event for its drag or
  // its release.
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(TovuGestureControllerTest, DebugLabelShowsTheGestureOnTenLines) {
  auto* text = CreateObject("Label").AddComponent<ui::Text>();
  controller->label = text;
  Down({200, 300}, 1.0);
  const std::string& t = text->text;
  EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), 10);
  // Searching backwards from position 0 can match only at the start, so this asks whether the text
  // begins with the given lines. The comparison stops before the real time, which differs from run
  // to run.
  EXPECT_EQ(
      t.rfind("ID: -1\nStart Position: (200, 300)\nPosition: (200, 300)\nDuration: 0\nSameness: 1\n"
              "Travel distance: 0\nSamples: 1\nRealtime since startup: ",
              0),
      0u);
  EXPECT_NE(t.find("Starting Timestamp: 1\nEnding Timestamp: 1\n"), std::string::npos);
}

// ---- the gesture record itself -----------------------------------------------------------------

TEST(ActiveGestureTest, StillSampleOnlyAdvancesTheTime) {
  // The start counts as the first sample and (30, 40) as the second, 50 pixels away. The repeated
  // point adds no sample and no distance but moves the times on: the end becomes 1.25 and the
  // previous time 1.1.
  ActiveGesture g(7, {0, 0}, 1.0);
  g.SubmitPoint({30, 40}, 1.1);
  g.SubmitPoint({30, 40}, 1.25);
  EXPECT_EQ(g.Samples, 2);
  EXPECT_FLOAT_EQ(g.TravelDistance, 50);
  EXPECT_FLOAT_EQ(g.SwipeDirectionSameness, 1);
  EXPECT_DOUBLE_EQ(g.EndTime, 1.25);
  EXPECT_DOUBLE_EQ(g.PrevTime, 1.1);
  EXPECT_EQ(g.EndPosition, (Vec2{30, 40}));
}

TEST(SwipeInputTest, TextFormListsTheFieldsInOrder) {
  // The numbers are picked to print short: a 30 by 40 step is 50 long, giving direction (0.6,
  // 0.8), and 50 pixels in 0.25 seconds give a velocity of 200.
  auto g = std::make_shared<ActiveGesture>(-1, Vec2{0, 0}, 2.0);
  g->SubmitPoint({30, 40}, 2.25);
  EXPECT_EQ(SwipeInput(g).ToString(),
            "SwipeInput InputId-1 StartPosition(0, 0) PreviousPosition(0, 0) EndPosition(30, 40) "
            "SwipeDirection(0.6, 0.8) SwipeDuration0.25 TravelDistance50 SwipeSameness1 "
            "IsPointerOverUiFalse "
            "SwipeDirectionRightTop(0.6, 0.8) SwipeVelocity200");
}

}  // namespace
