/*
 * Maps a device kind to a fixed display name, falling back to "Unknown" for a value outside the
 * enum.
 */
#include "engine/input/InputDevice.hpp"

namespace engine {

const char* DeviceKindName(DeviceKind kind) {
  switch (kind) {
    case DeviceKind::Mouse:
      return "Mouse";
    case DeviceKind::Keyboard:
      return "Keyboard";
    case DeviceKind::Touchscreen:
      return "Touchscreen";
    case DeviceKind::Pen:
      return "Pen";
  }
  return "Unknown";
}

}  // namespace engine
