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
  const VSMyBuff* buff = VSMyBuff::Instance.Get();
  const float bonus = buff ? buff->SpeedFire() : 0.0f;
  engine::Transform& t = GetTransform();
  // A shot turns only when it is fired: its heading is worked out again only then.
  const engine::Quat r = t.Rotation();
  if (r.x != headingOf_.x || r.y != headingOf_.y || r.z != headingOf_.z || r.w != headingOf_.w) {
    headingOf_ = r;
    heading_ = r * engine::Vec3::Forward();
  }
  const engine::Vec3 to =
      t.Position() + heading_ * ((BaseSpeed + bonus) * engine::Time::SmoothDeltaTime());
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
