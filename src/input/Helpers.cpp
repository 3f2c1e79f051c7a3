/*
 * Compares floats with a tolerance that grows with their size, and formats numbers and vectors as
 * text.
 */
#include "input/Helpers.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace tovu {

bool Helpers::Approximately(float a, float b) {
  float scale = std::max(std::fabs(a), std::fabs(b));
  // The fixed floor lets 0 equal 0: without it the strict test would be 0 < 0.
  return std::fabs(b - a) < std::max(1e-6f * scale, 8 * std::numeric_limits<float>::denorm_min());
}

std::string Helpers::Text(double number) {
  std::ostringstream out;
  out << number;
  return out.str();
}

std::string Helpers::Text(engine::Vec2 v) {
  return "(" + Text(static_cast<double>(v.x)) + ", " + Text(static_cast<double>(v.y)) + ")";
}

}  // namespace tovu
