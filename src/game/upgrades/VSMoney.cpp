/*
 * Uses LifeTime both as the curve's input and as the countdown to parking, and OnEnable refills it
 * so a reused coin gets a full life.
 */
#include "game/upgrades/VSMoney.hpp"

#include "engine/SceneObject.hpp"
#include "engine/Time.hpp"

namespace vs {

void VSMoney::OnEnable() { LifeTime = 2; }

void VSMoney::Update() {
  const float dt = engine::Time::DeltaTime();
  LifeTime -= dt;
  engine::Transform& t = GetTransform();
  t.Translate(engine::Vec3::Up() * (2 * dt));
  const float size = sizeMoney.Evaluate(LifeTime);
  t.SetLocalScale({size, size, size});
  // Parked, not destroyed: the effect is reused.
  if (LifeTime <= 0) Owner().SetActive(false);
}

}  // namespace vs
