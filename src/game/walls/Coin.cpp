/*
 * Moves a coin and settles its contacts: a shot pays and plays the effects, a tank leaves it to
 * PickupReachedTank. Either way the coin ends switched off.
 */
#include "game/walls/Coin.hpp"

#include "game/audio/VSSoundManager.hpp"
#include "game/gameplay/VSHaptics.hpp"
#include "game/gameplay/ZRGameManager.hpp"

namespace vs {

void Coin::Move() { AdvanceSlowed(defaultSpeed); }

void Coin::Collision(engine::SceneObject& other) {
  // Two shots in one step must not pay or count twice.
  if (!Owner().ActiveInHierarchy()) return;
  if (other.CompareTag("Fire")) {
    VSHaptics::Play(VSHaptics::Type::Success);
    if (VSSoundManager::HasInstance()) {
      auto* sound = VSSoundManager::Instance();
      if (!sound->giveCoinSounds.empty()) sound->PlayRandomOneShot(sound->giveCoinSounds);
    }
    // Paid before CountDestroyed, because the level's last count completes it.
    if (ZRGameManager::HasInstance()) ZRGameManager::Instance()->AddCoin(countCoin);
    other.SetActive(false);
    Owner().SetActive(false);
    if (explosionEffect) {
      // The effect is an object of its own, so it outlives the coin and goes after one second.
      if (engine::SceneObject* effect = engine::Engine::Get().Instantiate(explosionEffect)) {
        effect->GetTransform().SetPosition(GetTransform().Position());
        engine::Destroy(*effect, 1);
      }
    }
    CountDestroyed();
  } else if (other.CompareTag("Tank")) {
    PickupReachedTank();
  }
}

}  // namespace vs
