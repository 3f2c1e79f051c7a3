#include "content/game/DamageLabelTint.hpp"

#include "engine/ui/Text.hpp"

namespace content::game {

void DamageLabelTint::Start() { Tint(); }

void DamageLabelTint::LateUpdate() { Tint(); }

void DamageLabelTint::Tint() {
  if (!text || text->text.empty() || text->text.front() == shownSign_) return;
  shownSign_ = text->text.front();
  const float alpha = text->color.a;
  text->color = shownSign_ == '+' ? healColor : damageColor;
  text->color.a = alpha;
}

}  // namespace content::game
