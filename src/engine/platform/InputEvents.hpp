#pragma once
// What a platform hands the input system, in the engine's own structs: pointer samples (mouse,
// each finger by a small id of its own, pen) in logical screen pixels, keys by the game's key
// codes, wheel turns, and typed text. Game controllers go to the gamepad system as
// GamepadEvents (engine/input/Gamepad.hpp), window events through DeliverWindowEvent.
#include <string>
#include <variant>

#include "engine/Math.hpp"
#include "engine/input/Key.hpp"
#include "engine/input/PointerEvent.hpp"

namespace engine {

struct ScrollEvent {
  Vec2 delta;  // wheel steps, up and right positive
  double time = -1;
};

// Text typed (UTF-8), for a text field or the debug console.
struct TextInputEvent {
  std::string text;
  double time = -1;
};

using InputEvent = std::variant<PointerEvent, KeyEvent, ScrollEvent, TextInputEvent>;

}  // namespace engine
