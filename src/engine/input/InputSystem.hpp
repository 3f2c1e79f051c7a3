#pragma once
// Input devices: mouse, touch, pen and keyboard. The window backend hands every SDL event to
// HandleEvent; tests and the bot inject synthetic events through the same path.
// Screen coordinates are logical pixels of the 720 x 1280 portrait screen, origin at the
// bottom-left corner, y up.
#include <SDL.h>

#include <functional>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/Event.hpp"
#include "engine/Math.hpp"

namespace engine {

enum class PointerDevice { Mouse, Touch, Pen };

struct PointerEvent {
  enum class Kind { Down, Move, Up };
  Kind kind = Kind::Move;
  PointerDevice device = PointerDevice::Mouse;
  int id = 0;             // finger id for touch; 0 for the mouse and the pen
  Vec2 position;          // logical screen pixels, bottom-left origin
  double time = 0;        // seconds, the event's own time stamp
  float pressure = 1;
  float radius = 0;
  bool hasTilt = false;
  Vec2 tilt;
  float twist = 0;
};

class InputSystem : public EngineSystem {
 public:
  // Every SDL event the window backend polls (the window itself handles window events).
  void HandleEvent(const SDL_Event& e);
  // Maps a touch event's normalised window position (0..1, top-left origin) to screen
  // coordinates; the window backend sets it so letterboxing is accounted for.
  void SetTouchMapper(std::function<Vec2(float nx, float ny)> mapper);
};

}  // namespace engine
