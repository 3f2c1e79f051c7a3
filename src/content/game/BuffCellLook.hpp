#pragma once
// Dresses a buff cell once its buff is known: the gauge takes the buff's colour and the caption
// says what the buff does, so cells can be told apart at a glance.
#include "engine/Component.hpp"
#include "engine/Ref.hpp"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace content::game {

class BuffCellLook : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> gauge;
  engine::Ref<engine::ui::Text> caption;

  void Start() override;
};

}  // namespace content::game
