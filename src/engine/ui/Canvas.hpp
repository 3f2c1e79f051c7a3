#pragma once
// A screen-space canvas: the root of a UI tree drawn over the 3D scene. Root canvases draw in
// rising sorting order (equal orders in creation order); within one, children draw after their
// parent and later siblings on top. A canvas under another canvas is part of that one's tree.
#include "engine/Component.hpp"

namespace engine::ui {

class Canvas : public Component {
 public:
  Canvas();
  ~Canvas() override;
  int sortingOrder = 0;

  // A root canvas sits at the screen's centre with the screen's size.
  void PlaceOnScreen();
};

}  // namespace engine::ui
