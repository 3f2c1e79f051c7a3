#pragma once
// Colours a floating damage label by its sign whenever it is shown: a wall losing hit points
// reads white, a wall gaining them (a healer, or a shot of another colour) reads green, the
// colour the game gives healing everywhere. A label kept and shown again is coloured afresh.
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
  engine::Color healColor = engine::Color::FromRgb(0x5ef08a);

  void Start() override;
  void LateUpdate() override;

 private:
  void Tint();
  char shownSign_ = 0;
};

}  // namespace content::game
