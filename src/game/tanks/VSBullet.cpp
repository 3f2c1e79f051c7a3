#include "game/tanks/VSBullet.hpp"

#include "engine/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "game/tanks/MathParabola.hpp"
#include "game/walls/Wall.hpp"

namespace vs {

void VSBullet::Start() {
  // Unarmed until launched; a shell launched before its first frame stays armed.
  if (!isMove) isLife = false;
}

void VSBullet::Init(engine::Vec3 targetPoint) {
  stPos = GetTransform().Position();
  currentPoint = targetPoint;
  isMove = true;
  isLife = true;
}

void VSBullet::Update() {
  if (!isMove) return;
  // At the default speed of 0.3 the parameter reaches 1 after about 3.3 seconds.
  animations += engine::Time::DeltaTime() * speed;
  GetTransform().SetPosition(MathParabola::Parabola(stPos, currentPoint, ArcHeight, animations));
}

void VSBullet::OnTriggerEnter(engine::Collider& other) {
  if (!isLife) return;
  engine::SceneObject& o = other.Owner();
  if (o.CompareTag("Wall")) {
    if (Wall* wall = o.GetComponent<Wall>()) {
      // Damage equal to the wall's current health takes it all in one hit.
      wall->Damage(Wall::TypeDamage::Damage, wall->Heals());
      Burst();
      isMove = false;
    }
  } else if (o.CompareTag("Marker")) {
    Burst();
    isMove = false;
  }
}

void VSBullet::Burst() {
  if (particleMissile) particleMissile->SetActive(false);
  if (particleExplosion)
    engine::Engine::Get().Instantiate(particleExplosion, currentPoint, engine::Quat::Identity());
  isLife = false;
  engine::Destroy(Owner(), 2);
}

}  // namespace vs
