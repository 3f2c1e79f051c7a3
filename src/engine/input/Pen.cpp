/*
 * Turns pen samples into tip state and latest readings, completing each event; a repeated press or
 * lift is refused before anything is stored.
 */
#include "engine/input/Pen.hpp"

namespace engine {

bool Pen::Apply(PointerEvent& e) {
  if (e.kind != PointerEvent::Kind::Move &&
      tip_.IsPressed() == (e.kind == PointerEvent::Kind::Down))
    return false;
  e.id = 0;
  e.button = MouseButton::None;
  e.delta = e.position - position_;
  position_ = e.position;
  if (e.kind != PointerEvent::Kind::Move) tip_.Set(e.kind == PointerEvent::Kind::Down);
  pressure_ = e.pressure;
  hasTilt_ = e.hasTilt;
  // A sample without tilt clears the stored one, so no stale angle survives.
  tilt_ = e.hasTilt ? e.tilt : Vec2{};
  if (!e.hasTilt) e.tilt = {};
  twist_ = e.twist;
  e.contact = tip_.IsPressed();
  Stamp(e.time);
  return true;
}

}  // namespace engine
