#include "game/walls/VSDamageText.hpp"

#include <string>

#include "engine/Engine.hpp"
#include "engine/SceneObject.hpp"
#include "engine/Time.hpp"
#include "engine/ui/Text.hpp"

namespace vs {

engine::ui::Text* VSDamageText::Label() {
  if (!text) text = Owner().GetComponentInChildren<engine::ui::Text>(true);
  return text.Get();
}

void VSDamageText::Show(std::string_view value) {
  age_ = 0;
  if (auto* label = Label()) {
    label->text = std::string(value);
    if (startAlpha_ < 0) startAlpha_ = label->color.a;
  }
}

void VSDamageText::Update() {
  const float dt = engine::Time::DeltaTime();
  age_ += dt;
  engine::Transform& t = GetTransform();
  t.SetPosition(t.Position() + engine::Vec3{0, riseSpeed * dt, 0});
  if (auto* label = Label()) {
    if (startAlpha_ < 0) startAlpha_ = label->color.a;
    const float left = lifeTime > 0 ? engine::Clamp01(1 - age_ / lifeTime) : 0.0f;
    label->color.a = startAlpha_ * left;
  }
  if (age_ >= lifeTime && !Owner().Destroying()) engine::Destroy(Owner());
}

}  // namespace vs
