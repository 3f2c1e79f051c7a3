/*
 * Registers each canvas for as long as it lives and pins root canvases to the screen's centre,
 * writing only the values that differ. A canvas whose object has a parent keeps its own placement.
 */
#include "engine/ui/Canvas.hpp"

#include "engine/SceneObject.hpp"
#include "engine/render/ComponentRegistry.hpp"
#include "engine/render/Screen.hpp"

namespace engine::ui {

Canvas::Canvas() { ComponentRegistry<Canvas>::Add(this); }
Canvas::~Canvas() { ComponentRegistry<Canvas>::Remove(this); }

void Canvas::PlaceOnScreen() {
  Transform& t = GetTransform();
  if (t.Parent()) return;
  Vec3 centre{Screen::kWidth * 0.5f, Screen::kHeight * 0.5f, 0};
  if (t.LocalPosition() != centre) t.SetLocalPosition(centre);
  if (t.LocalRotation() != Quat::Identity()) t.SetLocalRotation(Quat::Identity());
  if (t.LocalScale() != Vec3::One()) t.SetLocalScale(Vec3::One());
}

}  // namespace engine::ui
