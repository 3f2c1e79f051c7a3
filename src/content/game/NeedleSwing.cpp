/*
 * Swings the needle along a sine and keeps its dots on the same line. Enabling resets the clock,
 * and each frame adds game time; both pass the angle to one placing step, so needle and dots
 * agree.
 */
#include "content/game/NeedleSwing.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Time.hpp"
#include "engine/Transform.hpp"

namespace content::game {

float NeedleSwing::AngleAt(float seconds) const {
  return amplitudeDegrees *
         std::sin(2.0f * std::numbers::pi_v<float> * seconds / std::max(periodSeconds, 0.05f));
}

void NeedleSwing::OnEnable() {
  // From the far right: the first bright zone is a moment's swing away, not under the needle.
  time_ = periodSeconds * 0.75f;
  // At the default 1.6 s the clock starts at 1.2 s, where the sine is -1 and the angle -100
  // degrees.
  Place(AngleAt(time_));
}

void NeedleSwing::Update() {
  time_ += engine::Time::DeltaTime();
  Place(AngleAt(time_));
}

void NeedleSwing::Place(float angle) {
  if (needle) needle->GetTransform().SetLocalRotation(engine::Quat::Euler(0, 0, angle));
  const float radians = angle * std::numbers::pi_v<float> / 180.0f;
  const engine::Vec2 along{-std::sin(radians), std::cos(radians)};
  // Counts gaps, not dots, with a floor of 1 so a single dot stays at the hub without dividing by
  // zero.
  const auto n = static_cast<float>(dots.size() > 1 ? dots.size() - 1 : 1);
  for (std::size_t i = 0; i < dots.size(); ++i)
    if (dots[i]) {
      const float r = length * static_cast<float>(i) / n;
      dots[i]->SetAnchoredPosition({along.x * r, along.y * r});
    }
}

}  // namespace content::game
