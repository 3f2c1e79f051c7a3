#pragma once
// One pointer sample as the pointer bindings report it: mouse, pen or one finger.
// Screen pixels, bottom-left origin. The optional fields are present only when the device
// really reported them.
#include <cstdint>
#include <optional>

#include "engine/Math.hpp"

namespace tovu {

struct PointerInput {
  bool Contact = false;  // button, pen tip or finger down
  // The touch's id; the mouse and the pen get the fixed ids of Helpers.
  std::int32_t InputId = 0;
  engine::Vec2 Position;
  std::optional<engine::Vec2> Tilt;
  std::optional<float> Pressure;
  std::optional<engine::Vec2> Radius;
  std::optional<float> Twist;
};

}  // namespace tovu
