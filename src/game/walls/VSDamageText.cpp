#include "game/walls/VSDamageText.hpp"

#include <cmath>
#include <string>
#include <vector>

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
    label->text.assign(value);
    // A negative startAlpha_ means not read yet. It must be read before the first fade, or a faded
    // value would become the full one.
    if (startAlpha_ < 0)
      startAlpha_ = label->color.a;
    else
      label->color.a = startAlpha_;  // a label shown again starts unfaded
  }
}

void VSDamageText::Update() {
  const float dt = engine::Time::DeltaTime();
  age_ += dt;
  engine::Transform& t = GetTransform();
  t.SetPosition(t.Position() + engine::Vec3{0, riseSpeed * dt, 0});
  if (auto* label = Label()) {
    if (startAlpha_ < 0) startAlpha_ = label->color.a;
    // At age 0.25 of a lifetime of 1, 0.75 is left, so a start alpha of 0.8 shows as 0.6. A
    // lifetime of 0 skips the division.
    const float left = lifeTime > 0 ? engine::Clamp01(1 - age_ / lifeTime) : 0.0f;
    label->color.a = startAlpha_ * left;
  }
  if (age_ >= lifeTime && !Owner().Destroying()) {
    if (reused_)
      Owner().SetActive(false);
    else
      engine::Destroy(Owner());
  }
}

namespace {
struct KeptDamageLabel {
  std::string from;  // the template's name
  engine::Ref<VSDamageText> label;
};
std::vector<KeptDamageLabel>& KeptDamageLabels() {
  static std::vector<KeptDamageLabel> kept;
  return kept;
}
}  // namespace

void VSDamageText::PlaceClear(engine::SceneObject& label, engine::Vec3 at) {
  const engine::Transform* parent = label.GetTransform().Parent();
  // Each step up can only meet labels above it, so this ends within the number kept.
  for (std::size_t tries = 0; tries <= KeptDamageLabels().size(); ++tries) {
    bool clear = true;
    for (const auto& k : KeptDamageLabels()) {
      if (!k.label) continue;
      const engine::SceneObject& other = k.label->Owner();
      if (&other == &label || !other.ActiveSelf() || other.GetTransform().Parent() != parent)
        continue;
      const engine::Vec3 p = other.GetTransform().Position();
      if (std::fabs(p.x - at.x) < ClearWidth && std::fabs(p.y - at.y) < ClearHeight) {
        at.y = p.y + ClearHeight;
        clear = false;
      }
    }
    if (clear) break;
  }
  label.GetTransform().SetPosition(at);
}

void VSDamageText::KeepReady(const engine::TemplateRef& labelTemplate, engine::Transform* parent,
                             std::size_t count) {
  auto& kept = KeptDamageLabels();
  std::erase_if(kept, [](const KeptDamageLabel& k) { return !k.label; });
  std::size_t have = 0;
  for (const auto& k : kept)
    if (k.from == labelTemplate.name && !k.label->Owner().Destroying() &&
        k.label->GetTransform().Parent() == parent)
      ++have;
  for (; have < count; ++have) {
    engine::SceneObject* made = engine::Engine::Get().Instantiate(labelTemplate, parent);
    if (!made) return;
    auto* floating = made->GetComponent<VSDamageText>();
    if (!floating) {
      engine::Destroy(*made);  // not a label that can be kept
      return;
    }
    made->SetActive(false);
    floating->reused_ = true;
    kept.push_back({labelTemplate.name, floating});
  }
}

engine::SceneObject* VSDamageText::Take(const engine::TemplateRef& labelTemplate,
                                        engine::Transform* parent) {
  auto& kept = KeptDamageLabels();
  // Labels destroyed meanwhile are dropped first, since the loop dereferences each one.
  std::erase_if(kept, [](const KeptDamageLabel& k) { return !k.label; });
  for (auto& k : kept) {
    engine::SceneObject& o = k.label->Owner();
    if (k.from != labelTemplate.name || o.ActiveSelf() || o.Destroying()) continue;
    if (o.GetTransform().Parent() != parent) continue;
    o.SetActive(true);
    return &o;
  }
  engine::SceneObject* made = engine::Engine::Get().Instantiate(labelTemplate, parent);
  if (!made) return nullptr;
  if (auto* floating = made->GetComponent<VSDamageText>()) {
    floating->reused_ = true;
    kept.push_back({labelTemplate.name, floating});
  }
  return made;
}

}  // namespace vs
