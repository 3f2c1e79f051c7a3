#pragma once
// The floating "+n" / "-n" label a wall shows when it is hit or healed: it rises, fades and
// goes away.
#include <string_view>

#include "engine/Component.hpp"
#include "engine/Ref.hpp"

namespace engine::ui {
class Text;
}

namespace vs {

class VSDamageText : public engine::Component {
 public:
  float lifeTime = 1;    // seconds of game time on screen
  float riseSpeed = 80;  // logical pixels per second

  // The label's text (the first Text on the object or below it, when not set).
  engine::Ref<engine::ui::Text> text;

  void Show(std::string_view value);

  void Update() override;

 private:
  engine::ui::Text* Label();
  float age_ = 0;
  float startAlpha_ = -1;
};

}  // namespace vs
