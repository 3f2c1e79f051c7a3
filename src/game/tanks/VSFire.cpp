/*
 * Init dresses a pooled projectile in a colour, Update carries it forward until it passes the
 * depth limit or meets a stone, and Deactivate switches its object off.
 */
#include "game/tanks/VSFire.hpp"

#include "engine/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "game/buffs/VSMyBuff.hpp"

namespace vs {

void VSFire::Init(VSColor c) {
  const int i = static_cast<int>(c);
  // A colour outside the lanes gives no effect: the old one still goes off and the colour is still
  // taken.
  engine::SceneObject* effect =
      i >= 0 && i < kLaneCount ? particel[static_cast<std::size_t>(i)].Get() : nullptr;
  if (currentParticel && currentParticel.Get() != effect) currentParticel->SetActive(false);
  currentParticel = effect;
  if (effect) {
    effect->GetTransform().SetPosition(GetTransform().Position());
    effect->SetActive(true);
  }
  color = c;
}

void VSFire::Deactivate() { Owner().SetActive(false); }

void VSFire::Update() {
  // A bonus of 5 gives 15 units per second; without a buff object the speed stays 10.
  const float bonus = VSMyBuff::Instance ? VSMyBuff::Instance->SpeedFire() : 0.0f;
  engine::Transform& t = GetTransform();
  const engine::Vec3 to =
      t.Position() + t.Forward() * ((BaseSpeed + bonus) * engine::Time::SmoothDeltaTime());
  t.SetPosition(to);
  if (to.z > MaxDepth) Deactivate();
}

void VSFire::OnTriggerEnter(engine::Collider& other) {
  if (other.Owner().CompareTag("Stone")) Deactivate();
}

void VSFire::OnDisable() {
  if (currentParticel) currentParticel->SetActive(false);
}

}  // namespace vs
