/*
 * Each update closes a share of the turn still left to current, so the motion starts fast and
 * eases out.
 */
#include "game/camera/VSCameraState.hpp"

#include <algorithm>

#include "engine/Math.hpp"
#include "engine/Time.hpp"
#include "engine/Transform.hpp"

namespace vs {

namespace {

// Normalised linear blend, taking the short way round.
engine::Quat Nlerp(engine::Quat a, engine::Quat b, float t) {
  // q and -q are the same rotation, so negating b changes only the path taken.
  if (engine::Quat::Dot(a, b) < 0) b = engine::Quat{-b.x, -b.y, -b.z, -b.w};
  engine::Quat q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                 a.w + (b.w - a.w) * t};
  return q.Normalized();
}

}  // namespace

void VSCameraState::SetCurrent(bool isMenu) { current = isMenu ? posMenu : posGame; }

void VSCameraState::Update() {
  if (!current) return;
  engine::Transform& rig = GetTransform();
  // A 0.02 s frame gives t = 0.04; from 0.5 s on t is 1 and the rig arrives at once.
  const float t = std::clamp(2.0f * engine::Time::DeltaTime(), 0.0f, 1.0f);
  rig.SetRotation(Nlerp(rig.Rotation(), current->GetTransform().Rotation(), t));
}

}  // namespace vs
