#include "content/game/LevelProgressView.hpp"

#include <string>

#include "content/game/Texts.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/gameplay/Level.hpp"
#include "game/gameplay/ZRGameManager.hpp"
#include "game/ui/VSLanguage.hpp"

namespace content::game {

void LevelProgressView::OnEnable() {
  // Shown afresh for every level: the numbers may be the same as last time's.
  shownCount_ = shownTotal_ = shownLevel_ = -1;
}

void LevelProgressView::Update() {
  if (!vs::ZRGameManager::HasInstance()) return;
  const vs::ZRGameManager& manager = *vs::ZRGameManager::Instance();
  const vs::Level* level = manager.CurrentGameLevel();
  const int count = level ? level->CountDestroy() : 0;
  const int total = level ? level->DistanceLevel() : 0;
  // While a level is being won its record is already gone: keep the last numbers.
  if (level && (count != shownCount_ || total != shownTotal_)) {
    shownCount_ = count;
    shownTotal_ = total;
    if (countText) countText->text = std::to_string(count) + "/" + std::to_string(total);
    if (gauge)
      gauge->fillAmount = total > 0 ? static_cast<float>(count) / static_cast<float>(total) : 0.0f;
  }
  // The level being played is the one after those won.
  const int number = manager.Level() + 1;
  if (number != shownLevel_) {
    shownLevel_ = number;
    if (levelText)
      levelText->text = vs::VSLanguage::Format(Tr("LEVEL {0}"), std::to_string(number));
  }
}

}  // namespace content::game
