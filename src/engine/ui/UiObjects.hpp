#pragma once
// Shorthands for building UI trees in code.
#include <string>

#include "engine/Scene.hpp"
#include "engine/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine::ui {

// A root object with a Canvas (and a RectTransform covering the screen), in the given scene
// (a scene being built) or else the active one.
SceneObject& CreateCanvas(std::string name, int sortingOrder = 0, Scene* scene = nullptr);
// A child object with a RectTransform, placed at the parent's centre, 100 x 100.
SceneObject& CreateUiObject(std::string name, Transform& parent);
inline RectTransform& RectOf(SceneObject& o) { return *o.GetComponent<RectTransform>(); }

}  // namespace engine::ui
