#pragma once
// A game controller as the engine sees it: the buttons and axes of the usual layout (A at the
// bottom of the face buttons) and what a pad reports, as the engine's own events.
#include <cstdint>

namespace engine {

enum class GamepadButton : std::int8_t {
  Invalid = -1,
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Misc,
  Paddle1,
  Paddle2,
  Paddle3,
  Paddle4,
  Touchpad,
  Count
};
inline constexpr int kGamepadButtonCount = static_cast<int>(GamepadButton::Count);

enum class GamepadAxis : std::int8_t {
  Invalid = -1,
  LeftX,
  LeftY,
  RightX,
  RightY,
  LeftTrigger,
  RightTrigger,
  Count
};
inline constexpr int kGamepadAxisCount = static_cast<int>(GamepadAxis::Count);

struct GamepadEvent {
  enum class Kind : std::uint8_t { Button, Axis, Connected, Disconnected };
  Kind kind = Kind::Button;
  GamepadButton button = GamepadButton::Invalid;
  bool down = false;
  GamepadAxis axis = GamepadAxis::Invalid;
  float value = 0;  // an axis: -1..1 (sticks: right and down are positive)
};

}  // namespace engine
