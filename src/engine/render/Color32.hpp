#pragma once
// One pixel as four bytes, red first: what textures hold in memory and what a device reads back.
#include <cstdint>

#include "engine/Math.hpp"

namespace engine {

struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Color32&) const = default;
  // Each channel clamped to 0..1 and rounded to the nearest byte.
  static Color32 From(Color c);
  Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

}  // namespace engine
