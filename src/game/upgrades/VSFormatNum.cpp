#include "game/upgrades/VSFormatNum.hpp"

#include <cmath>
#include <cstdio>

namespace vs {

std::string VSFormatNum::Format(int num) { return Format(static_cast<float>(num)); }

std::string VSFormatNum::Format(float num) {
  if (num == 0) return "0";
  if (std::isnan(num)) return "NaN";
  if (std::isinf(num)) return num > 0 ? "∞" : "-∞";
  std::size_t index = 0;
  // Single precision on purpose: 999999 becomes 999.999k and shows as 1000k.
  while (index + 1 < names.size() && num >= 1000.0f) {
    num /= 1000.0f;
    ++index;
  }
  // Whole numbers, halves away from zero (1.5k shows as 2k); a tiny negative shows as 0, not -0.
  double rounded = std::round(static_cast<double>(num));
  if (rounded == 0) rounded = 0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f", rounded);
  return std::string(buf) + std::string(names[index]);
}

}  // namespace vs
