#pragma once
// Fixed pointer ids for the mouse and the pen (touches carry their own), plus the text forms
// the gesture read-outs and log lines use.
#include <cstdint>
#include <limits>
#include <string>

#include "engine/Math.hpp"

namespace tovu {

class Helpers {
 public:
  static constexpr int LeftMouseInputId = -1;
  static constexpr int RightMouseInputId = -2;
  static constexpr int MiddleMouseInputId = -3;
  static constexpr int PenInputId = std::numeric_limits<std::int32_t>::min();

  // Equal within a few units of float precision; used where "no movement" is meant.
  static bool Approximately(float a, float b);

  // "(x, y)" and plain numbers, six significant digits.
  static std::string Text(engine::Vec2 v);
  static std::string Text(double number);
  static std::string Text(bool flag) { return flag ? "True" : "False"; }
  static std::string Text(int number) { return std::to_string(number); }
};

}  // namespace tovu
