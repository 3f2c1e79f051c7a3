/*
 * Restarts a timed scale blend whenever the object is enabled.
 */
#include "content/game/PopEffect.hpp"

#include "engine/SceneObject.hpp"
#include "engine/Time.hpp"
#include "engine/Transform.hpp"

namespace content::game {

void PopEffect::OnEnable() {
  age_ = 0;
  GetTransform().SetLocalScale(fromScale);
}

void PopEffect::Update() {
  // Once the time is used up the scale is left alone until the next enable resets the age.
  if (age_ >= seconds) return;
  age_ += engine::Time::DeltaTime();
  const float t = seconds > 0 ? engine::Clamp01(age_ / seconds) : 1.0f;
  GetTransform().SetLocalScale(engine::Vec3::Lerp(fromScale, toScale, t));
  if (t >= 1 && hideAtEnd) Owner().SetActive(false);
}

}  // namespace content::game
