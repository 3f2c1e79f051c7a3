/*
 * Moves a tower to its tank's mount by closing part of the remaining gap each frame. Move sets the
 * goal and raises the flip flag, which blocks firing; Update lowers it once the tower is near
 * enough.
 */
#include "game/tanks/Tower.hpp"

#include "engine/Time.hpp"
#include "game/gameplay/ZRGameManager.hpp"
#include "game/tanks/Tanks.hpp"

namespace vs {

namespace {
engine::Vec3 MountOf(const Tanks& tank) {
  return tank.myTower ? tank.myTower->GetTransform().Position() : tank.GetTransform().Position();
}
}  // namespace

// Outside play only the flag changes and the effect is left as it is.
void Tower::SetIsFlip(bool value) {
  isFlip = value;
  if (ZRGameManager::CurrentState() == GameplayState::Game && particleState)
    particleState->SetActive(!value);
}

void Tower::Move(Tanks& tank) {
  tank.targetTower = this;
  target = &tank;
  if (tank.myTower) GetTransform().SetRotation(tank.myTower->GetTransform().Rotation());
  if (gunRenderer && renderer) gunRenderer->SetSharedMaterial(renderer->SharedMaterial());
  timeYCurve = 0;
  SetIsFlip(true);
  const engine::Vec3 mount = MountOf(tank);
  if (ZRGameManager::CurrentState() != GameplayState::Game) {
    isFlipY = false;
    // The flip flag stays up after the snap until the next Update finds the tower on its mount.
    GetTransform().SetPosition(mount);
    return;
  }
  isFlipY = engine::Vec3::Distance(GetTransform().Position(), mount) > JumpDistance;
}

void Tower::Update() {
  Tanks* tank = target.Get();
  if (!tank) return;
  const engine::Vec3 mount = MountOf(*tank);
  engine::Transform& t = GetTransform();
  const engine::Vec3 current = t.Position();
  // Measured before this frame's step, so arrival is noticed one frame after the tower comes
  // within 0.1.
  if (engine::Vec3::Distance(current, mount) <= 0.1f) SetIsFlip(false);
  const float dt = engine::Time::SmoothDeltaTime();
  // The curve is read at double speed: after 0.25 s it stands at 0.5.
  timeYCurve += 2 * dt;
  // At dt 0.02 this covers a tenth of the gap, 0.4 of 4 units; the clamp stops a long frame from
  // overshooting.
  engine::Vec3 next = current + (mount - current) * engine::Clamp(dt * 5, 0, 1);
  if (isFlipY) next.y += heightY.Evaluate(timeYCurve);
  if (!(next == current)) t.SetPosition(next);
}

}  // namespace vs
