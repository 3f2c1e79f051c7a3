#pragma once
// A sprite paired with the colour it is shown in.
#include <memory>

#include "engine/Math.hpp"
#include "engine/ui/Sprite.hpp"

namespace tovu {

class TovuSpritesUtil {
 public:
  struct SpriteWithColor {
    std::shared_ptr<engine::ui::Sprite> sprite;
    engine::Color color;
  };
};

}  // namespace tovu
