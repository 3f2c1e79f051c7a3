/*
 * Subtracts opposite buttons, so left and right together give x 0, while up with right gives about
 * (0.71, 0.71).
 */
#include "engine/input/actions/Vector2Composite.hpp"

namespace engine::input {

Vec2 Vector2Composite::Direction(const InputBindingCompositeContext& context) const {
  auto on = [&](int part) { return context.ReadValueAsButton(part) ? 1.0f : 0.0f; };
  return Vec2{on(right) - on(left), on(up) - on(down)}.Normalized();
}

}  // namespace engine::input
