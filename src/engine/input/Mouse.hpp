#pragma once
// The mouse: position, three buttons, and the movement and scrolling of the current frame.
#include "engine/Math.hpp"
#include "engine/input/ButtonControl.hpp"
#include "engine/input/InputDevice.hpp"
#include "engine/input/PointerEvent.hpp"

namespace engine {

class Mouse : public InputDevice {
 public:
  explicit Mouse(int id) : InputDevice(DeviceKind::Mouse, "Mouse", id) {}

  Vec2 Position() const { return position_; }
  Vec2 Delta() const { return delta_; }    // movement this frame
  Vec2 Scroll() const { return scroll_; }  // wheel this frame; y > 0 away from the user
  const ButtonControl& Button(MouseButton b) const;
  const ButtonControl& Left() const { return buttons_[0]; }
  const ButtonControl& Right() const { return buttons_[1]; }
  const ButtonControl& Middle() const { return buttons_[2]; }

  void NewFrame() override;

 private:
  friend class InputSystem;
  // Updates the state and completes the event (button, contact, pressure, delta). False for a
  // press of a button already held or a release of one not held (pressed outside the window).
  bool Apply(PointerEvent& e);
  void ApplyScroll(Vec2 delta, double time);

  Vec2 position_;
  Vec2 delta_;
  Vec2 scroll_;
  ButtonControl buttons_[3];
};

}  // namespace engine
