// The gamepad plays as the keys do: the same moves made with the keys and with the pad give the
// same shots, towers and pause, and a pad pulled out mid-press lets go of its tank.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/Time.hpp"
#include "engine/input/GamepadSystem.hpp"
#include "engine/input/InputSystem.hpp"
#include "game/gameplay/VSGamepadTankInput.hpp"
#include "game/gameplay/VSKeyboardTankInput.hpp"
#include "game/gameplay/ZRGameManager.hpp"
#include "game/input/TankInputFixture.hpp"

namespace tank_input_test {
namespace {

using engine::GamepadSystem;
using engine::Time;
using State = vs::VSPlayerTankInputSystem::State;

// The stick variant fires and pauses with the pad's buttons; it differs from the pad in `Turn`
// alone.
enum class Controls { Keys, Pad, Stick };

// Supplies the last part of each test's name, which has to be unique and made of letters and
// digits. The return after the switch covers a value outside the three enumerators.
std::string ControlsName(const ::testing::TestParamInfo<Controls>& info) {
  switch (info.param) {
    case Controls::Keys:
      return "Keys";
    case Controls::Pad:
      return "Pad";
    case Controls::Stick:
      return "Stick";
  }
  return "Unknown";
}

// One set of moves, made with the keys or the pad (the stick: the pad, turning with the stick).
class PlaysLikeTheKeys : public TankInputWorld, public ::testing::WithParamInterface<Controls> {
 protected:
  GamepadSystem& Pad() { return *GamepadSystem::Current(); }

  void Fire(int lane, bool down) {
    if (GetParam() == Controls::Keys)
      Input().InjectKey(vs::VSKeyboardTankInput::LaneKeys[lane], down);
    else
      Pad().InjectButton(vs::VSGamepadTankInput::LaneButtons[lane], down);
    world.Step();
  }
  void Turn(bool right) {
    switch (GetParam()) {
      case Controls::Keys:
        Key(right ? engine::Key::Right : engine::Key::Left, true);
        Key(right ? engine::Key::Right : engine::Key::Left, false);
        break;
      case Controls::Pad:
        Button(right ? engine::GamepadButton::DpadRight : engine::GamepadButton::DpadLeft);
        break;
      case Controls::Stick:
        Pad().InjectAxis(engine::GamepadAxis::LeftX, right ? 0.9f : -0.9f);
        world.Step(3);  // held over: one turn, not one a frame
        Pad().InjectAxis(engine::GamepadAxis::LeftX, 0.1f);
        world.Step();
        break;
    }
  }
  void Pause() {
    if (GetParam() == Controls::Keys) {
      Key(engine::Key::Escape, true);
      Key(engine::Key::Escape, false);
    } else {
      Button(engine::GamepadButton::Start);
    }
  }
  void Button(engine::GamepadButton b) {
    Pad().InjectButton(b, true);
    world.Step();
    Pad().InjectButton(b, false);
    world.Step();
  }
};

TEST_P(PlaysLikeTheKeys, HeldFiresOnTapFiresOnceTurnsRotateAndPauseStopsIt) {
  StartPlay();
  Fire(1, true);
  EXPECT_TRUE(Tank(1).ShotingCharging());
  world.StepSeconds(0.44);
  Fire(1, false);
  EXPECT_EQ(Tank(1).ShotCount(), 2) << "held keeps firing every 0.2 s";
  world.StepSeconds(0.3);
  Fire(2, true);
  Fire(2, false);
  EXPECT_EQ(Tank(2).ShotCount(), 1) << "a short press fires once";

  // Two lanes held together charge both; letting go of one leaves the other charging.
  Fire(0, true);
  Fire(2, true);
  EXPECT_TRUE(Tank(2).ShotingCharging());
  EXPECT_TRUE(Tank(0).ShotingCharging());
  Fire(0, false);
  EXPECT_FALSE(Tank(0).ShotingCharging());
  EXPECT_TRUE(Tank(2).ShotingCharging());
  Fire(2, false);

  Turn(true);
  EXPECT_EQ(Colors(), (std::array<int, 3>{2, 0, 1}));
  Turn(false);
  Turn(false);
  EXPECT_EQ(Colors(), (std::array<int, 3>{1, 2, 0}));

  Fire(0, true);
  Pause();
  EXPECT_TRUE(manager->IsPause());
  EXPECT_EQ(Time::TimeScale(), 0);
  EXPECT_EQ(Mapping().CurrentState(), State::Disabled);
  EXPECT_FALSE(Tank(0).ShotingCharging()) << "pausing ends the held press";
  Turn(true);
  EXPECT_EQ(Colors(), (std::array<int, 3>{1, 2, 0})) << "turning is gated while paused";
  Pause();
  EXPECT_FALSE(manager->IsPause());
  EXPECT_TRUE(Tank(0).ShotingCharging()) << "still held: the press goes on";
  Fire(0, false);
  EXPECT_FALSE(manager->PlayerPressedOnTank());
}

TEST_P(PlaysLikeTheKeys, OutsidePlayNothingFiresTurnsOrPauses) {
  StartManager();
  // Long enough for the starter to switch the input on, so what stays still below is held back by
  // the lobby and not by sleeping input.
  world.Step(10);
  ASSERT_EQ(manager->CurrentGameplayState(), vs::GameplayState::Lobby);
  Pause();
  EXPECT_FALSE(manager->IsPause());
  Fire(1, true);
  // Twenty frames are 0.4 s, enough to fire during play.
  world.Step(20);
  Fire(1, false);
  Turn(true);
  EXPECT_EQ(Shots(), 0);
  EXPECT_EQ(Colors(), (std::array<int, 3>{0, 1, 2}));
}

INSTANTIATE_TEST_SUITE_P(Controls, PlaysLikeTheKeys,
                         ::testing::Values(Controls::Keys, Controls::Pad, Controls::Stick),
                         ControlsName);

TEST_F(TankInputWorld, APadPulledOutMidPressLetsGoOfItsTank) {
  StartPlay();
  GamepadSystem& pad = *GamepadSystem::Current();
  pad.InjectConnection(true);
  pad.InjectButton(engine::GamepadButton::Y, true);
  world.Step();
  ASSERT_TRUE(Tank(1).ShotingCharging());
  EXPECT_EQ(pad.ConnectedCount(), 1);
  pad.InjectConnection(false);
  world.Step();
  EXPECT_EQ(pad.ConnectedCount(), 0);
  EXPECT_FALSE(pad.GetButton(engine::GamepadButton::Y));
  EXPECT_FALSE(Tank(1).ShotingCharging());
  EXPECT_FALSE(manager->PlayerPressedOnTank());
  EXPECT_EQ(Tank(1).ShotCount(), 1) << "letting go fires as releasing the button would";
}

}  // namespace
}  // namespace tank_input_test
