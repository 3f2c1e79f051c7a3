/*
 * Prefers an animator on the wall's own object; callers test the result for null.
 */
#include "game/walls/Ability.hpp"

#include "engine/anim/Animator.hpp"
#include "game/walls/Wall.hpp"

namespace vs {

engine::Animator* Ability::WallAnimator(Wall& wall) {
  if (auto* own = wall.Owner().GetComponent<engine::Animator>()) return own;
  return wall.Owner().GetComponentInChildren<engine::Animator>(true);
}

}  // namespace vs
