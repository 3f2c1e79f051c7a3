#pragma once
// Marks a point for the scene editor (a yellow sphere of radius 0.05 while selected). A running
// build has no editor, so the component does nothing there.
#include "engine/Component.hpp"

namespace tovu {

class LMDrawGizmo : public engine::Component {
 public:
  static constexpr float Radius = 0.05f;
};

}  // namespace tovu
