/*
 * Keeps a wall's shield up until its hit points fall to minHeals, then breaks it into flying
 * pieces. Use finds and colours the shield and checks the wall once a frame; Drop releases the
 * pieces, and OnDestroy removes them.
 */
#include "game/walls/AbilityUseShield.hpp"

#include <memory>

#include "engine/Waits.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/render/Renderer.hpp"
#include "game/walls/VSShield.hpp"
#include "game/walls/Wall.hpp"

namespace vs {

engine::Routine AbilityUseShield::Use(Wall& wall) {
  engine::Ref<Wall> self(&wall);
  engine::Ref<AbilityUseShield> me(this);
  engine::Transform* found = wall.GetTransform().Find("Shield");
  // A wall without a "Shield" child ends the routine here, before any state is set.
  if (!found) co_return;
  shield = &found->Owner();
  engine::Ref<engine::Animator> animator(WallAnimator(wall));
  if (animator) animator->SetBool("Pushing", true);
  if (engine::Transform* look = found->Find("Renderer"))
    if (auto* r = look->Owner().GetComponent<engine::Renderer>(); r && wall.renderer)
      r->SetSharedMaterial(wall.renderer->SharedMaterial());
  while (self && me && self->Owner().ActiveInHierarchy()) {
    if (static_cast<float>(self->Heals()) <= minHeals) {
      // down_ lets the shield break only once, though this branch runs every frame while the hit
      // points stay low.
      if (!down_) Drop(*self);
      if (animator) animator->SetBool("Pushing", false);
    } else if (shield && shield->ActiveSelf()) {
      if (animator) animator->SetBool("Pushing", true);
    }
    co_await engine::wait::NextFrame();
  }
}

void AbilityUseShield::Drop(Wall& /*wall*/) {
  down_ = true;
  if (!shield) return;
  // The pieces of the shield fly off before it goes: they leave their parent as they go.
  fragments_.clear();
  // The pieces are of the shield's own colour.
  std::shared_ptr<engine::Material> look;
  if (engine::Transform* face = shield->GetTransform().Find("Renderer"))
    if (auto* r = face->Owner().GetComponent<engine::Renderer>()) look = r->SharedMaterial();
  for (VSShield* piece : shield->GetComponentsInChildren<VSShield>(true)) {
    if (auto* r = piece->Owner().GetComponent<engine::Renderer>(); r && look)
      r->SetSharedMaterial(look);
    piece->Owner().SetActive(true);
    fragments_.emplace_back(piece);
  }
  // A second pass, so every piece is listed and active before the first one starts to move.
  for (auto& piece : fragments_)
    if (piece->Owner().ActiveInHierarchy()) piece->StartRoutine(piece->force());
  // Comes last: a piece still under the shield would be switched off with it.
  shield->SetActive(false);
}

// Pieces that have left the shield are no longer its children and would not go with it, so they
// are destroyed through the list.
void AbilityUseShield::OnDestroy() {
  for (auto& piece : fragments_)
    if (piece) engine::Destroy(piece->Owner());
  fragments_.clear();
}

}  // namespace vs
