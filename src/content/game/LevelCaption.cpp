/*
 * Keeps a label at the manager's level plus one, rewriting it only on change.
 */
#include "content/game/LevelCaption.hpp"

#include <string>

#include "content/game/Texts.hpp"
#include "engine/ui/Text.hpp"
#include "game/gameplay/ZRGameManager.hpp"
#include "game/ui/VSLanguage.hpp"

namespace content::game {

// Forgetting the number makes the next Update write the caption again.
void LevelCaption::OnEnable() { shown_ = -1; }

void LevelCaption::Update() {
  if (!text || !vs::ZRGameManager::HasInstance()) return;
  const int next = vs::ZRGameManager::Instance()->Level() + 1;
  if (next == shown_) return;
  shown_ = next;
  text->text = vs::VSLanguage::Format(Tr("LEVEL {0}"), std::to_string(next));
}

}  // namespace content::game
