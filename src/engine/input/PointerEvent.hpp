#pragma once
// One pointer sample (mouse, finger or pen) as the input system reports it.
// Screen coordinates are logical pixels of the 720 x 1280 portrait screen, origin at the
// bottom-left corner, y up.
#include "engine/Math.hpp"

namespace engine {

enum class PointerDevice { Mouse, Touch, Pen };

enum class MouseButton { None, Left, Right, Middle };

struct PointerEvent {
  enum class Kind { Down, Move, Up };
  Kind kind = Kind::Move;
  PointerDevice device = PointerDevice::Mouse;
  int id = 0;     // finger id for touch; 0 for the mouse and the pen
  Vec2 position;  // logical screen pixels, bottom-left origin
  // Seconds, the event's own time stamp. Negative when injecting: stamped with the real time
  // since start-up when it is queued.
  double time = -1;
  float pressure = 1;    // the mouse reports 1 while its left button is held, else 0
  Vec2 radius;           // touch contact size; the desktop reports none, so real touches carry zero
  bool hasTilt = false;  // the pen reported a tilt with this sample
  Vec2 tilt;
  float twist = 0;
  // Filled in by the input system when the event is applied:
  MouseButton button = MouseButton::None;  // mouse Down/Up: which button (None means left)
  bool contact = false;  // after this event: left button held, finger down or pen tip down
  Vec2 delta;            // movement since this pointer's previous event
};

}  // namespace engine
