#pragma once
// Walks the root canvases in drawing order and lists every graphic to draw or hit-test this
// frame, bottom-most first, with its screen rect and the canvas groups' combined state.
// Laying out on the way: rect transforms are brought in line with their parents top-down.
#include <vector>

#include "engine/ui/Graphic.hpp"

namespace engine::ui {

class UiTree {
 public:
  static std::vector<UiElement> Collect();
  // The same list, walked at most once a frame while the hierarchy stays as it was: pointer
  // events and the renderer of one frame share it. Good until the next call.
  static const std::vector<UiElement>& Current();
  // Forgets the kept list (something the walk reads changed within the frame).
  static void Invalidate();
};

}  // namespace engine::ui
