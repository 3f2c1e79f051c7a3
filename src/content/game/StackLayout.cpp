/*
 * Places active children at whole steps in sibling order; inactive ones leave no gap.
 */
#include "content/game/StackLayout.hpp"

#include "engine/SceneObject.hpp"
#include "engine/Transform.hpp"

namespace content::game {

void StackLayout::LateUpdate() { Arrange(); }

void StackLayout::Arrange() {
  const engine::Transform& t = GetTransform();
  int active = 0;
  for (const engine::Transform* child : t.Children())
    if (child->Owner().ActiveSelf()) ++active;
  // Three active children start at -1, so a step of 100 puts them at -100, 0 and 100.
  const float first = centred ? -0.5f * static_cast<float>(active - 1) : 0.0f;
  int i = 0;
  for (engine::Transform* child : t.Children()) {
    if (!child->Owner().ActiveSelf()) continue;
    const float k = first + static_cast<float>(i++);
    const engine::Vec3 at{step.x * k, step.y * k, 0};
    // Skips children already in place, so a settled row is not rewritten each frame.
    if (!(child->LocalPosition() == at)) child->SetLocalPosition(at);
  }
}

}  // namespace content::game
