/*
 * Tints the label once at start by the first character of its text, keeping the alpha.
 */
#include "content/game/DamageLabelTint.hpp"

#include "engine/ui/Text.hpp"

namespace content::game {

void DamageLabelTint::Start() {
  if (!text || text->text.empty()) return;
  const float alpha = text->color.a;
  text->color = text->text.front() == '+' ? healColor : damageColor;
  text->color.a = alpha;
}

}  // namespace content::game
