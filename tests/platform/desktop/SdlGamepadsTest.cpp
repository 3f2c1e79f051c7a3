// The desktop's game controllers: a virtual pad SDL attaches, presses and detaches stands in
// for one plugged into the machine, and the gamepad system reads it.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/GamepadSystem.hpp"
#include "platform/desktop/SdlInput.hpp"

namespace {

using desktop::SdlGamepads;
using engine::GamepadAxis;
using engine::GamepadButton;
using engine::GamepadDirection;
using engine::GamepadSystem;

// Pumps SDL's events through the pads into the system and applies them, as one frame does.
void PumpGamepadFrame(SdlGamepads& sdl, GamepadSystem& pads) {
  SDL_PumpEvents();
  SDL_Event e;
  while (SDL_PollEvent(&e)) sdl.Translate(e, &pads);
  pads.BeginFrame();
}

TEST(SdlGamepadsTest, APadPluggedInIsOpenedReadAndLetGoWhenPulledOut) {
  SdlGamepads sdl;
  GamepadSystem pads;
  pads.SetAttachedAtStart(sdl.Count());
  PumpGamepadFrame(sdl, pads);
  EXPECT_EQ(pads.ConnectedCount(), 0);

  const int device = SDL_JoystickAttachVirtual(
      SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  PumpGamepadFrame(sdl, pads);
  ASSERT_EQ(pads.ConnectedCount(), 1) << "plugged in while running";
  SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
  ASSERT_NE(stick, nullptr);

  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_Y, 1);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  PumpGamepadFrame(sdl, pads);
  EXPECT_TRUE(pads.GetButtonDown(GamepadButton::Y));
  EXPECT_FLOAT_EQ(pads.Axis(GamepadAxis::LeftX), 1.0f);
  EXPECT_TRUE(pads.GetDirectionDown(GamepadDirection::Right));
  EXPECT_TRUE(pads.UsedThisFrame());
  PumpGamepadFrame(sdl, pads);
  EXPECT_TRUE(pads.GetButton(GamepadButton::Y));
  EXPECT_FALSE(pads.GetButtonDown(GamepadButton::Y)) << "down only in its frame";

  SDL_JoystickDetachVirtual(device);
  PumpGamepadFrame(sdl, pads);
  EXPECT_EQ(pads.ConnectedCount(), 0) << "pulled out";
  EXPECT_FALSE(pads.GetButton(GamepadButton::Y)) << "what it held is let go";
  EXPECT_TRUE(pads.GetButtonUp(GamepadButton::Y));
  EXPECT_FALSE(pads.GetDirection(GamepadDirection::Right));
}

// SDL's layout and the engine's agree button for button and axis for axis.
TEST(SdlGamepadsTest, EveryButtonAndAxisHasItsEngineName) {
  const std::pair<Uint8, GamepadButton> buttons[] = {
      {SDL_CONTROLLER_BUTTON_A, GamepadButton::A},
      {SDL_CONTROLLER_BUTTON_B, GamepadButton::B},
      {SDL_CONTROLLER_BUTTON_X, GamepadButton::X},
      {SDL_CONTROLLER_BUTTON_Y, GamepadButton::Y},
      {SDL_CONTROLLER_BUTTON_START, GamepadButton::Start},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, GamepadButton::DpadUp},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, GamepadButton::DpadRight},
      {SDL_CONTROLLER_BUTTON_TOUCHPAD, GamepadButton::Touchpad},
      {SDL_CONTROLLER_BUTTON_MAX, GamepadButton::Invalid},
  };
  for (const auto& [sdl, engine] : buttons)
    EXPECT_EQ(desktop::GamepadButtonFromSdl(sdl), engine) << static_cast<int>(sdl);
  EXPECT_EQ(engine::kGamepadButtonCount, SDL_CONTROLLER_BUTTON_MAX);
  EXPECT_EQ(desktop::GamepadAxisFromSdl(SDL_CONTROLLER_AXIS_LEFTY), GamepadAxis::LeftY);
  EXPECT_EQ(desktop::GamepadAxisFromSdl(SDL_CONTROLLER_AXIS_TRIGGERRIGHT),
            GamepadAxis::RightTrigger);
  EXPECT_EQ(engine::kGamepadAxisCount, SDL_CONTROLLER_AXIS_MAX);
}

}  // namespace
