#include "content/game/LevelCaption.hpp"

#include <string>

#include "engine/ui/Text.hpp"
#include "game/gameplay/ZRGameManager.hpp"

namespace content::game {

void LevelCaption::OnEnable() { shown_ = -1; }

void LevelCaption::Update() {
  if (!text || !vs::ZRGameManager::HasInstance()) return;
  const int next = vs::ZRGameManager::Instance()->Level() + 1;
  if (next == shown_) return;
  shown_ = next;
  text->text = "LEVEL " + std::to_string(next);
}

}  // namespace content::game
