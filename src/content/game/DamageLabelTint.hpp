#pragma once
// Colours a floating damage label by its sign once it has its text: a wall losing hit points
// reads white, a wall healed by the wrong colour reads red, so a mistake shows at once.
#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"

namespace engine::ui {
class Text;
}

namespace content::game {

class DamageLabelTint : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> text;
  engine::Color damageColor = engine::Color::White();
  engine::Color healColor = engine::Color::FromRgb(0xff5a4e);

  void Start() override;
};

}  // namespace content::game
