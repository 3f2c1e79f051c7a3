// The tank input end to end: synthetic mouse, finger and pen samples through the pointer
// bindings and the gestures into the mapping, the gameplay manager and the tanks; and the
// keyboard and the gamepad beside them.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/Time.hpp"
#include "engine/input/GamepadSystem.hpp"
#include "game/gameplay/VSGamepadTankInput.hpp"
#include "game/input/TankInputFixture.hpp"

namespace tank_input_test {
namespace {

using namespace engine;
using State = vs::VSPlayerTankInputSystem::State;
using Strings = std::vector<std::string>;

// ---- pressing a tank ---------------------------------------------------------------------------

struct PressCase {
  const char* name;
  Device device;
  // Frames stepped between press and release; sending the press adds one more, so 12 means about
  // 0.26 s.
  int holdFrames;  // 50 per second
  // Shots expected from the middle tank, whether the hold or the release fired them.
  int shots;
};
// GoogleTest calls this to show the case by name in its output.
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class PressATank : public TankInputWorld, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressATank, TapFiresOnceAndAHoldKeepsFiring) {
  const PressCase& c = GetParam();
  StartPlay();
  RecordMapping();
  // Press and release use the very same point, which is what keeps "pressing" out of the recorded
  // events.
  const Vec2 at = ScreenOf(Tank(1));
  Down(at, c.device);
  world.Step(c.holdFrames);
  Up(at, c.device);
  // Two spare frames, so a shot fired late would still be counted.
  world.Step(2);
  EXPECT_EQ(Tank(1).ShotCount(), c.shots);
  EXPECT_EQ(Tank(0).ShotCount() + Tank(2).ShotCount(), 0);
  EXPECT_FALSE(manager->PlayerPressedOnTank());
  EXPECT_FALSE(Tank(1).ShotingCharging());
  EXPECT_EQ(recorded->events, (Strings{"start", "end"})) << "a still press: no pressing in between";
}

// A tank fires each 0.2 s it is held. 3 frames stay below that, so the release fires the one shot;
// 12 frames pass 0.2 s once and the release adds nothing; 22 frames pass 0.2 s and 0.4 s for two.
// The same numbers must hold for touch and pen.
INSTANTIATE_TEST_SUITE_P(Devices, PressATank,
                         ::testing::Values(PressCase{"MouseTap", Device::Mouse, 3, 1},
                                           PressCase{"MouseHoldQuarter", Device::Mouse, 12, 1},
                                           PressCase{"MouseHoldNearlyHalf", Device::Mouse, 22, 2},
                                           PressCase{"TouchTap", Device::Touch, 3, 1},
                                           PressCase{"TouchHold", Device::Touch, 22, 2},
                                           PressCase{"PenTap", Device::Pen, 3, 1},
                                           PressCase{"PenHold", Device::Pen, 22, 2}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(TankInputWorld, SlidingOntoAnotherTankMovesTheChargeAndOffTheTanksKeepsIt) {
  StartPlay();
  Down(ScreenOf(Tank(0)));
  world.StepSeconds(0.12);
  Move(ScreenOf(Tank(1)));
  EXPECT_FALSE(Tank(0).ShotingCharging());
  EXPECT_TRUE(Tank(1).ShotingCharging());
  // 0.12 s of waiting and one frame make 0.14 s; the tolerance is just over one frame of 0.02 s. A
  // charge started afresh would be near zero.
  EXPECT_NEAR(Tank(1).ShootTime(), 0.14f, 0.021f) << "the time held so far comes along";
  // Brings the carried time to about 0.22 s, past the 0.2 s mark, though this tank itself has been
  // pressed for only about half of that.
  world.StepSeconds(0.08);
  EXPECT_EQ(Tank(1).ShotCount(), 1);
  EXPECT_EQ(Tank(0).ShotCount(), 0);

  Move({360, 1250});  // sky: no tank under the pointer
  world.Step(3);
  // Leaving the tanks does not clear the pressed one; it stays until the release or until another
  // tank takes over.
  EXPECT_EQ(manager->PlayerPressedTank(), &Tank(1));
  world.StepSeconds(0.5);  // too long for a swipe: the release is a plain one
  // Read after the wait, because the hold goes on firing; the difference then belongs to the
  // release alone.
  const int before = Tank(1).ShotCount();
  Up({360, 1250});
  EXPECT_FALSE(Tank(1).ShotingCharging());
  EXPECT_EQ(Tank(1).ShotCount(), before) << "a long press fires nothing extra at release";
  EXPECT_EQ(manager->PlayerPressedTank(), nullptr);
}

// ---- swipes ------------------------------------------------------------------------------------

struct SwipeCase {
  const char* name;
  // The sideways share of the length separates the cases: {60, 80} has 60 of 100, so 0.6, and
  // turns the towers, while {49, 87} has 49 of about 99.9, so 0.49, and is dropped.
  Vec2 travel;           // from the press to the release, in 5 moves over 0.1 s
  // Must not be null: the test reads the first character to choose which outcome to check.
  const char* reported;  // what the mapping raises after "start" and the drags, "" for nothing
  // Tower numbers of tanks 0, 1 and 2 afterwards; they start as {0, 1, 2}.
  std::array<int, 3> colors;
};
void PrintTo(const SwipeCase& c, std::ostream* os) { *os << c.name; }

class SwipeTheTowers : public TankInputWorld, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(SwipeTheTowers, SidewaysEnoughRotatesWithoutAShot) {
  const SwipeCase& c = GetParam();
  StartPlay();
  RecordMapping();
  const Vec2 from = ScreenOf(Tank(1));
  // Press, five moves and release take 7 frames, about 0.14 s, quick enough to count as a swipe.
  Stroke(from, from + c.travel, 5);
  world.Step(2);
  EXPECT_EQ(Colors(), c.colors);
  const std::string last = recorded->events.back();
  EXPECT_EQ(recorded->events.front(), "start");
  // One for each move; the release at the same point as the last move adds none.
  EXPECT_EQ(recorded->Count("pressing"), 5);
  // An accepted swipe closes the press by itself: its direction is the last event and no "end"
  // follows.
  if (*c.reported) {
    EXPECT_EQ(last, c.reported);
    EXPECT_EQ(Shots(), 0) << "a swipe cancels the charge without a shot";
    EXPECT_FALSE(manager->PlayerPressedOnTank());
    EXPECT_FALSE(Mapping().PressStarted());
  } else {
    EXPECT_EQ(last, "pressing") << "a steep swipe is dropped: the press is not ended";
    EXPECT_TRUE(Mapping().PressStarted());
  }
  // Checked for all cases, as the gesture is still recognised and logged as a swipe when the
  // mapping drops it for its steepness.
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Info,
                                            "InstanceOnSwiped SwipeInput InputId-1 StartPosition"));
}

// Right: each tank takes the tower numbered one lower; Left: one higher.
INSTANTIATE_TEST_SUITE_P(
    Directions, SwipeTheTowers,
    ::testing::Values(SwipeCase{"Right", {200, 10}, "Right", {2, 0, 1}},
                      SwipeCase{"Left", {-150, -30}, "Left", {1, 2, 0}},
                      SwipeCase{"AtTheSteepestAccepted", {60, 80}, "Right", {2, 0, 1}},
                      SwipeCase{"TooSteep", {49, 87}, "", {0, 1, 2}},
                      SwipeCase{"Downwards", {-20, -150}, "", {0, 1, 2}}),
    [](const auto& i) { return std::string(i.param.name); });

// ---- switching the input off -------------------------------------------------------------------

TEST_F(TankInputWorld, SwitchingOffMidPressEndsThePressOnceAndLaterGesturesAreDropped) {
  StartPlay();
  RecordMapping();
  const Vec2 at = ScreenOf(Tank(2));
  Down(at);
  ASSERT_TRUE(Tank(2).ShotingCharging());
  // Takes effect within the call: the events are compared with no frame stepped in between.
  manager->SetIsEnabledTankInputSystem(false);
  EXPECT_EQ(recorded->events, (Strings{"start", "end"}));
  EXPECT_FALSE(Tank(2).ShotingCharging());
  EXPECT_EQ(Tank(2).ShotCount(), 1) << "the press ended as a short press does: one shot";
  // Switching off twice must not raise a second "end" for a press that is already over.
  manager->SetIsEnabledTankInputSystem(false);
  // First the rest of the old press, then a whole new stroke that would turn the towers if the
  // input were on. Both must leave the event list as it was.
  Move(at + Vec2{3, 0});
  Up(at + Vec2{3, 0});
  Stroke(at, at + Vec2{200, 0}, 5);
  EXPECT_EQ(recorded->events, (Strings{"start", "end"}));
  EXPECT_EQ(Colors(), (std::array<int, 3>{0, 1, 2}));

  // Exactly one new pair follows, so nothing from the time switched off was kept and raised later.
  manager->SetIsEnabledTankInputSystem(true);
  Down(at);
  Up(at);
  EXPECT_EQ(recorded->events, (Strings{"start", "end", "start", "end"}));
}

TEST_F(TankInputWorld, PausingMidPressEndsItAndNothingPressesWhilePaused) {
  StartPlay();
  const Vec2 at = ScreenOf(Tank(0));
  Down(at);
  // Pauses through the settings, not a key, so the way from there to the mapping is covered too.
  settings->PauseGame();
  EXPECT_EQ(Mapping().CurrentState(), State::Disabled);
  EXPECT_FALSE(manager->PlayerPressedOnTank());
  // Lifts the pointer whose press the pause has already ended, so the next press is a new one.
  Up(at);
  Down(ScreenOf(Tank(1)));
  world.Step(30);
  Up(ScreenOf(Tank(1)));
  EXPECT_FALSE(Tank(1).ShotingCharging());
  EXPECT_EQ(Tank(1).ShotCount(), 0);
  settings->PauseUnPause();
  EXPECT_EQ(Mapping().CurrentState(), State::Enabled);
}

// ---- several pointers --------------------------------------------------------------------------

TEST_F(TankInputWorld, ASecondFingerNeitherEndsNorStealsTheFirstFingersPress) {
  StartPlay();
  RecordMapping();
  auto& in = Input();
  // Injected directly, since the fixture's helpers use a single finger id and this test needs two.
  in.InjectTouch(PointerEvent::Kind::Down, 1, ScreenOf(Tank(0)));
  world.Step();
  in.InjectTouch(PointerEvent::Kind::Down, 2, ScreenOf(Tank(2)));
  world.Step(3);
  in.InjectTouch(PointerEvent::Kind::Up, 2, ScreenOf(Tank(2)));
  world.Step();
  EXPECT_EQ(recorded->events, (Strings{"start"})) << "the bindings hold the second finger back";
  EXPECT_TRUE(Tank(0).ShotingCharging());
  EXPECT_FALSE(Tank(2).ShotingCharging());

  // The second finger's lift cleared the bindings' one dragging flag, so the first finger's
  // next sample comes as a press of an id that is down: refused, and its gesture goes on.
  in.InjectTouch(PointerEvent::Kind::Move, 1, ScreenOf(Tank(0)) + Vec2{2, 0});
  world.Step();
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Error, "input 1 is already pressed"));
  world.StepSeconds(0.3);
  in.InjectTouch(PointerEvent::Kind::Up, 1, ScreenOf(Tank(0)) + Vec2{2, 0});
  world.Step(2);
  EXPECT_EQ(recorded->events.back(), "end");
  // The refused press must not show up as a second "start".
  EXPECT_EQ(recorded->Count("start"), 1);
  EXPECT_FALSE(Tank(0).ShotingCharging());
  // The first finger is down for about 0.42 s, close to the 0.4 s mark of a second shot, so only a
  // lower bound is checked.
  EXPECT_GE(Tank(0).ShotCount(), 1);
  EXPECT_EQ(Tank(2).ShotCount(), 0);
  // Neither finger may leave an open gesture behind, the held back one included.
  EXPECT_EQ(parts.gestures->ActiveCount(), 0u);
}

TEST_F(TankInputWorld, FingersOneAfterTheOtherEachFireTheirOwnTank) {
  StartPlay();
  auto& in = Input();
  in.InjectTouch(PointerEvent::Kind::Down, 1, ScreenOf(Tank(0)));
  world.Step(2);
  in.InjectTouch(PointerEvent::Kind::Up, 1, ScreenOf(Tank(0)));
  // The lift and the new press fall into the same frame and must be handled in that order, or the
  // second finger would still find the first one down. Each is held for about 0.04 s, so each shot
  // comes from a release.
  in.InjectTouch(PointerEvent::Kind::Down, 2, ScreenOf(Tank(2)));
  world.Step(2);
  in.InjectTouch(PointerEvent::Kind::Up, 2, ScreenOf(Tank(2)));
  world.Step(2);
  EXPECT_EQ(Tank(0).ShotCount(), 1);
  EXPECT_EQ(Tank(2).ShotCount(), 1);
  EXPECT_EQ(Tank(1).ShotCount(), 0);
}

// ---- keyboard ----------------------------------------------------------------------------------

TEST_F(TankInputWorld, KeyTwoHeldFiresTheMiddleTankAndATapFiresOnce) {
  StartPlay();
  Key(engine::Key::Num2, true);
  EXPECT_TRUE(Tank(1).ShotingCharging());
  EXPECT_EQ(manager->PlayerPressedTank(), &Tank(1));
  world.StepSeconds(0.44);
  Key(engine::Key::Num2, false);
  EXPECT_EQ(Tank(1).ShotCount(), 2);
  EXPECT_FALSE(manager->PlayerPressedOnTank());

  world.StepSeconds(0.3);
  Input().InjectKey(engine::Key::Num3, true);
  Input().InjectKey(engine::Key::Num3, false);  // down and up within one frame
  world.Step();
  EXPECT_EQ(Tank(2).ShotCount(), 1);
  EXPECT_EQ(Tank(0).ShotCount(), 0);
  EXPECT_EQ(Tank(1).ShotCount(), 2);
}

TEST_F(TankInputWorld, KeysHeldTogetherEachChargeAndFireTheirOwnTank) {
  StartPlay();
  for (engine::Key key : {engine::Key::Num1, engine::Key::Num2, engine::Key::Num3})
    Input().InjectKey(key, true);  // one frame
  world.Step();
  for (int lane = 0; lane < 3; ++lane) EXPECT_TRUE(Tank(lane).ShotingCharging()) << lane;
  world.StepSeconds(0.44);
  Key(engine::Key::Num2, false);
  EXPECT_FALSE(Tank(1).ShotingCharging());
  EXPECT_TRUE(Tank(0).ShotingCharging()) << "letting go of one key leaves the others held";
  EXPECT_TRUE(Tank(2).ShotingCharging());
  EXPECT_EQ(manager->PlayerPressedTank(), &Tank(2)) << "the last pressed of those still held";
  Key(engine::Key::Num1, false);
  Key(engine::Key::Num3, false);
  for (int lane = 0; lane < 3; ++lane) {
    EXPECT_FALSE(Tank(lane).ShotingCharging()) << lane;
    EXPECT_EQ(Tank(lane).ShotCount(), 2) << "each held lane fired every 0.2 s: " << lane;
  }
  EXPECT_FALSE(manager->PlayerPressedOnTank());
}

// ---- one lane held from two places ---------------------------------------------------------

enum class Holder { Key, Pad, Pointer };

struct SharedLaneCase {
  const char* name;
  Holder first, second;  // both hold the middle lane; the first lets go first
};
void PrintTo(const SharedLaneCase& c, std::ostream* os) { *os << c.name; }

class AMiddleLaneHeldTwice : public TankInputWorld,
                             public ::testing::WithParamInterface<SharedLaneCase> {
 protected:
  void Hold(Holder h, bool down) {
    switch (h) {
      case Holder::Key:
        Key(engine::Key::Num2, down);
        break;
      case Holder::Pad:
        GamepadSystem::Current()->InjectButton(vs::VSGamepadTankInput::LaneButtons[1], down);
        world.Step();
        break;
      case Holder::Pointer:
        if (down)
          Down(ScreenOf(Tank(1)));
        else
          Up(ScreenOf(Tank(1)));
        break;
    }
  }
};

TEST_P(AMiddleLaneHeldTwice, ChargesUntilTheLastHolderLetsGo) {
  const SharedLaneCase& c = GetParam();
  StartPlay();
  Hold(c.first, true);
  Hold(c.second, true);
  world.StepSeconds(0.1);
  Hold(c.first, false);
  EXPECT_TRUE(Tank(1).ShotingCharging()) << "still held from elsewhere";
  EXPECT_EQ(Tank(1).ShotCount(), 0) << "no release shot while it is held";
  Hold(c.second, false);
  EXPECT_FALSE(Tank(1).ShotingCharging());
  EXPECT_EQ(Tank(1).ShotCount(), 1) << "a short hold fires once, at the last release";
  EXPECT_EQ(Tank(0).ShotCount() + Tank(2).ShotCount(), 0);
  EXPECT_FALSE(manager->PlayerPressedOnTank());
}

INSTANTIATE_TEST_SUITE_P(
    Holders, AMiddleLaneHeldTwice,
    ::testing::Values(SharedLaneCase{"KeyThenPad", Holder::Key, Holder::Pad},
                      SharedLaneCase{"PadThenKey", Holder::Pad, Holder::Key},
                      SharedLaneCase{"KeyThenPointer", Holder::Key, Holder::Pointer},
                      SharedLaneCase{"PointerThenKey", Holder::Pointer, Holder::Key},
                      SharedLaneCase{"PointerThenPad", Holder::Pointer, Holder::Pad}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(TankInputWorld, ArrowsRotateTheTowersAndCancelACharge) {
  StartPlay();
  Key(engine::Key::Right, true);
  Key(engine::Key::Right, false);
  EXPECT_EQ(Colors(), (std::array<int, 3>{2, 0, 1}));
  Key(engine::Key::Num2, true);
  Key(engine::Key::Left, true);
  EXPECT_EQ(Colors(), (std::array<int, 3>{0, 1, 2}));
  EXPECT_EQ(Tank(1).ShotCount(), 0) << "the swipe cancelled the charge without a shot";
  Key(engine::Key::Num2, false);
  Key(engine::Key::Left, false);

  manager->SetIsEnabledTankInputSystem(false);
  Key(engine::Key::Left, true);
  EXPECT_EQ(Colors(), (std::array<int, 3>{0, 1, 2})) << "the arrows are gated like a swipe";
}

TEST_F(TankInputWorld, EscPausesPlayAndResumesIt) {
  StartPlay();
  Key(engine::Key::Num1, true);
  ASSERT_TRUE(Tank(0).ShotingCharging());
  Key(engine::Key::Escape, true);
  EXPECT_TRUE(manager->IsPause());
  EXPECT_EQ(Time::TimeScale(), 0);
  EXPECT_EQ(ui->currentStatus, vs::GameplayStatus::PauseGame);
  EXPECT_EQ(Mapping().CurrentState(), State::Disabled);
  EXPECT_FALSE(Tank(0).ShotingCharging()) << "pausing ends the held press";
  const int shots = Shots();
  Key(engine::Key::Num2, true);
  world.Step(20);
  Key(engine::Key::Num2, false);
  EXPECT_FALSE(manager->PlayerPressedOnTank());
  EXPECT_EQ(Shots(), shots);

  Key(engine::Key::Escape, false);
  Key(engine::Key::Escape, true);
  EXPECT_FALSE(manager->IsPause());
  EXPECT_EQ(Time::TimeScale(), 1);
  EXPECT_EQ(ui->currentStatus, vs::GameplayStatus::Gameplay);
  EXPECT_EQ(Mapping().CurrentState(), State::Enabled);
  EXPECT_TRUE(Tank(0).ShotingCharging()) << "key 1 is still held: the press goes on";
  Key(engine::Key::Num1, false);
  EXPECT_FALSE(manager->PlayerPressedOnTank());
}

TEST_F(TankInputWorld, OutsidePlayTheKeysDoNothing) {
  StartManager();
  world.Step(10);
  ASSERT_EQ(manager->CurrentGameplayState(), vs::GameplayState::Lobby);
  Key(engine::Key::Escape, true);
  EXPECT_FALSE(manager->IsPause());
  EXPECT_EQ(ui->currentStatus, vs::GameplayStatus::MainMenu);
  Key(engine::Key::Num2, true);
  world.Step(20);
  Key(engine::Key::Num2, false);
  Key(engine::Key::Right, true);
  EXPECT_EQ(Shots(), 0);
  EXPECT_EQ(Colors(), (std::array<int, 3>{0, 1, 2}));
}

}  // namespace
}  // namespace tank_input_test
