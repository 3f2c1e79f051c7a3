#pragma once
// A button's state within one frame: held, and whether it went down or up this frame. A press
// and release inside one frame shows both flags and ends up not held.
namespace engine {

class ButtonControl {
 public:
  bool IsPressed() const { return pressed_; }
  bool WasPressedThisFrame() const { return wentDown_; }
  bool WasReleasedThisFrame() const { return wentUp_; }

  // Returns whether the state changed (a second press while held is no new press).
  bool Set(bool down) {
    if (down == pressed_) return false;
    pressed_ = down;
    (down ? wentDown_ : wentUp_) = true;
    return true;
  }
  void NewFrame() { wentDown_ = wentUp_ = false; }

 private:
  bool pressed_ = false;
  bool wentDown_ = false;
  bool wentUp_ = false;
};

}  // namespace engine
