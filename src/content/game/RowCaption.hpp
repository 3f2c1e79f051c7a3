#pragma once
// Names a row after its place among its siblings ("TANK 2"): the upgrade rows are made in tank
// order, so the second row is the middle tank's gun.
#include <string>

#include "engine/Component.hpp"
#include "engine/Ref.hpp"

namespace engine::ui {
class Text;
}

namespace content::game {

class RowCaption : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> text;
  std::string prefix = "TANK ";

  void Start() override;
};

}  // namespace content::game
