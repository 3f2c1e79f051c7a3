#include "game/walls/AbilityUseMagicHeal.hpp"

#include "engine/Engine.hpp"
#include "engine/Time.hpp"
#include "engine/Waits.hpp"
#include "engine/anim/Animator.hpp"
#include "game/walls/Wall.hpp"

namespace vs {

engine::Routine AbilityUseMagicHeal::Use(Wall& wall) {
  engine::Ref<Wall> self(&wall);
  currentEnemy = self;
  engine::Ref<AbilityUseMagicHeal> me(this);
  while (self && me && self->Owner().ActiveInHierarchy()) {
    float charged = 0;
    while (charged < speedUse) {
      co_await engine::wait::NextFrame();
      charged += engine::Time::SmoothDeltaTime();
    }
    if (!self || !me) co_return;
    self->SetIsMove(false);
    if (engine::Animator* animator = WallAnimator(*self)) animator->SetTrigger("UseMagic");
    if (glow) glow->SetActive(true);
    co_await engine::wait::Seconds(CastSeconds);
    if (!self || !me) co_return;
    // Every wall standing now, the caster included; the list is made once per cast.
    engine::Engine::Get().FindObjectsOfType(walls_);  // into a list kept between casts
    for (Wall* other : walls_) other->Damage(Wall::TypeDamage::Heal, sizeHeal);
    ++castCount_;
    co_await engine::wait::Seconds(RecoverSeconds);
    if (!self || !me) co_return;
    if (glow) glow->SetActive(false);
    self->SetIsMove(true);
    co_await engine::wait::NextFrame();
  }
}

}  // namespace vs
