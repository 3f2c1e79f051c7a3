/*
 * Gives lane objects their shared motion and bookkeeping. Trigger contacts and frame updates go to
 * the derived class, which calls back into the helpers here.
 */
#include "game/walls/Essence.hpp"

#include "engine/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "game/buffs/VSMyBuff.hpp"
#include "game/gameplay/Level.hpp"
#include "game/gameplay/VSHaptics.hpp"
#include "game/gameplay/ZRGameManager.hpp"

namespace vs {

void Essence::OnTriggerEnter(engine::Collider& other) { Collision(other.Owner()); }

void Essence::Advance(float speed) {
  engine::Transform& t = GetTransform();
  t.SetPosition(t.Position() + t.Forward() * (speed * engine::Time::SmoothDeltaTime()));
}

void Essence::AdvanceSlowed(float speed) {
  const float slow = VSMyBuff::Instance ? VSMyBuff::Instance->TimeDilation() : 0.0f;
  // The slow-down is subtracted, not multiplied: speed 3 with a slow-down of 1 advances at 2 units
  // per second.
  Advance(speed - slow);
}

void Essence::PickupReachedTank() {
  VSHaptics::Play(VSHaptics::Type::HeavyImpact);
  CountDestroyed();
  Owner().SetActive(false);
}

void Essence::CountDestroyed() {
  if (!ZRGameManager::HasInstance()) return;
  // Without a current level nothing is counted.
  if (Level* level = ZRGameManager::Instance()->CurrentGameLevel())
    level->SetCountDestroy(level->CountDestroy() + 1);
}

}  // namespace vs
