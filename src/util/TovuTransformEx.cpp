#include "util/TovuTransformEx.hpp"

#include <vector>

#include "engine/Engine.hpp"

namespace tovu {

engine::Transform& TovuTransformEx::Clear(engine::Transform& transform) {
  // A copy: destroying may change the list of children.
  const std::vector<engine::Transform*> children = transform.Children();
  for (engine::Transform* child : children) engine::Destroy(child->Owner());
  return transform;
}

}  // namespace tovu
