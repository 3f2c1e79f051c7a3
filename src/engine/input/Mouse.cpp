/*
 * Folds pointer events into the mouse's position, buttons and per-frame totals, completing each
 * event on the way. NewFrame has to run before a frame's events, or movement and scrolling pile
 * up.
 */
#include "engine/input/Mouse.hpp"

namespace engine {

namespace {
int Index(MouseButton b) {
  switch (b) {
    case MouseButton::Right:
      return 1;
    case MouseButton::Middle:
      return 2;
    default:
      return 0;
  }
}
}  // namespace

const ButtonControl& Mouse::Button(MouseButton b) const { return buttons_[Index(b)]; }

void Mouse::NewFrame() {
  delta_ = {};
  scroll_ = {};
  for (auto& b : buttons_) b.NewFrame();
}

bool Mouse::Apply(PointerEvent& e) {
  e.id = 0;
  if (e.kind != PointerEvent::Kind::Move) {
    if (e.button == MouseButton::None) e.button = MouseButton::Left;
    // Tested before any state is written, so a refused event leaves position and totals alone.
    if (Button(e.button).IsPressed() == (e.kind == PointerEvent::Kind::Down)) return false;
  }
  e.delta = e.position - position_;
  delta_ += e.delta;
  position_ = e.position;
  if (e.kind != PointerEvent::Kind::Move) {
    buttons_[Index(e.button)].Set(e.kind == PointerEvent::Kind::Down);
  } else {
    e.button = MouseButton::None;
  }
  // Contact follows the left button only: a drag with the right one reports false and pressure 0.
  e.contact = buttons_[0].IsPressed();
  e.pressure = e.contact ? 1.0f : 0.0f;
  Stamp(e.time);
  return true;
}

void Mouse::ApplyScroll(Vec2 delta, double time) {
  scroll_ += delta;
  Stamp(time);
}

}  // namespace engine
