/*
 * Finds a graphic's rect transform and works out its final colour; the button tint and the group
 * alpha multiply, so either can hide the graphic.
 */
#include "engine/ui/Graphic.hpp"

#include "engine/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine::ui {

RectTransform* Graphic::GetRectTransform() const { return Owner().GetComponent<RectTransform>(); }

Color Graphic::DrawColor(const UiElement& e) const {
  Color c = color;
  if (Button* b = tintSource_.Get()) {
    Color t = b->CurrentTint(e.interactable);
    c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
  }
  c.a *= e.alpha;
  return c;
}

}  // namespace engine::ui
