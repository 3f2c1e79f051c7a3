#pragma once
// The touchscreen: the fingers on it, each with its own id. A finger that lifted stays listed,
// as ended, until the next frame starts.
#include <vector>

#include "engine/Math.hpp"
#include "engine/input/InputDevice.hpp"
#include "engine/input/PointerEvent.hpp"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int id = 0;
  Vec2 position;
  Vec2 startPosition;
  Vec2 delta;  // movement this frame
  float pressure = 1;
  Vec2 radius;
  TouchPhase phase = TouchPhase::Began;
  double startTime = 0;
  double time = 0;  // latest event
  bool pressedThisFrame = false;
  bool releasedThisFrame = false;
};

class Touchscreen : public InputDevice {
 public:
  Touchscreen(int id, std::string name)
      : InputDevice(DeviceKind::Touchscreen, std::move(name), id) {}

  // Fingers down, plus those lifted this frame, in the order they touched.
  const std::vector<Touch>& Touches() const { return touches_; }
  const Touch* Find(int touchId) const;
  // Fingers still down.
  int ActiveCount() const;

  void NewFrame() override;

 private:
  friend class InputSystem;
  // False when the event does not fit (a move or lift of a finger that is not down).
  bool Apply(PointerEvent& e);

  std::vector<Touch> touches_;
};

}  // namespace engine
