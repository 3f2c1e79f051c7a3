#pragma once
// "LEVEL n" for the level the start button plays next (levels won + 1).
#include "engine/Component.hpp"
#include "engine/Ref.hpp"

namespace engine::ui {
class Text;
}

namespace content::game {

class LevelCaption : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> text;

  void OnEnable() override;
  void Update() override;

 private:
  int shown_ = -1;
};

}  // namespace content::game
