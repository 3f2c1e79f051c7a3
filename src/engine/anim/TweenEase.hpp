#pragma once
// Ease curves for tweens: map the fraction of the duration that has passed (0..1) to the
// fraction of the way from start to end. Every ease gives 0 at 0 and 1 at 1.
namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  OutBack,  // overshoots the end a little and settles
  OutBounce,
};

float EaseValue(Ease ease, float t);

}  // namespace engine
