/*
 * Builds objects ready for UI layout by giving each a RectTransform; a canvas root is also placed
 * on the screen at once, without waiting for the next tree walk to do it.
 */
#include "engine/ui/UiObjects.hpp"

#include "engine/Engine.hpp"
#include "engine/ui/Canvas.hpp"

namespace engine::ui {

SceneObject& CreateCanvas(std::string name, int sortingOrder, Scene* scene) {
  SceneObject& o =
      scene ? scene->CreateObject(std::move(name)) : Engine::Get().CreateObject(std::move(name));
  o.AddComponent<Canvas>()->sortingOrder = sortingOrder;
  o.AddComponent<RectTransform>();
  o.GetComponent<Canvas>()->PlaceOnScreen();
  return o;
}

SceneObject& CreateUiObject(std::string name, Transform& parent) {
  SceneObject& o = Engine::Get().CreateObject(std::move(name), &parent);
  o.AddComponent<RectTransform>();
  return o;
}

}  // namespace engine::ui
