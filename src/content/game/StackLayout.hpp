#pragma once
// Lines up the active children of a UI container one step apart (buff cells in a row, upgrade
// rows in a column), centred on the container. Cells come and go at run time, so the line is
// laid out again after every frame.
#include "engine/Component.hpp"
#include "engine/Math.hpp"

namespace content::game {

class StackLayout : public engine::Component {
 public:
  engine::Vec2 step{100, 0};  // from one child's centre to the next, logical pixels
  bool centred = true;        // false: the first child sits at the container's centre

  void LateUpdate() override;
  // Lays the children out now.
  void Arrange();
};

}  // namespace content::game
