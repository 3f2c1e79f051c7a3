/*
 * Computes the easing curves as closed formulas of the elapsed fraction. EaseValue pins both ends
 * first, so the formulas only see values strictly between 0 and 1 and their rounding never shows
 * at the ends.
 */
#include "engine/anim/TweenEase.hpp"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

// Four parabolas that meet at 1, since n equals d squared. The second, for example, is centred at
// 1.5 / 2.75, about 0.545, where it dips to 0.75 before rising to 1 again.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

}  // namespace

float EaseValue(Ease ease, float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  constexpr float pi = std::numbers::pi_v<float>;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * pi / 2);
    case Ease::OutSine:
      return std::sin(t * pi / 2);
    case Ease::InOutSine:
      return -(std::cos(pi * t) - 1) / 2;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - (-2 * t + 2) * (-2 * t + 2) / 2;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      float u = -2 * t + 2;
      return 1 - u * u * u / 2;
    }
    case Ease::OutBack: {
      constexpr float c1 = 1.70158f, c3 = c1 + 1;
      float u = t - 1;
      // Peaks at about 1.1 near t = 0.58, so callers must accept values above 1.
      return 1 + c3 * u * u * u + c1 * u * u;
    }
    case Ease::OutBounce:
      return OutBounce(t);
  }
  return t;
}

}  // namespace engine
