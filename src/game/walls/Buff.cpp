/*
 * Handles a pick-up's movement and contacts. Both ways of ending it, a shot or a tank, switch the
 * object off, and the check at the top of Collision then ignores further contacts.
 */
#include "game/walls/Buff.hpp"

#include <string>

#include "engine/Log.hpp"
#include "game/buffs/VSBuff.hpp"
#include "game/buffs/VSMyBuff.hpp"
#include "game/gameplay/VSHaptics.hpp"

namespace vs {

void Buff::Move() { AdvanceSlowed(defaultSpeed); }

void Buff::Collision(engine::SceneObject& other) {
  if (!Owner().ActiveInHierarchy()) return;
  if (other.CompareTag("Fire")) {
    VSHaptics::Play(VSHaptics::Type::Success);
    if (buff && VSMyBuff::Instance) {
      VSMyBuff::Instance->AddBuff(*buff);
      engine::Log::Info("Added buff " + std::string(ToString(buff->TypeBuff)));
    }
    // Counted even when no buff could be granted.
    CountDestroyed();
    other.SetActive(false);
    Owner().SetActive(false);
  } else if (other.CompareTag("Tank")) {
    PickupReachedTank();
  }
}

}  // namespace vs
