/*
 * Adds up frame time and, once TimeLife is reached, deactivates its object and zeroes the count.
 */
#include "game/effects/VSParticle.hpp"

#include "engine/SceneObject.hpp"
#include "engine/Time.hpp"

namespace vs {

void VSParticle::Update() {
  currentTime += engine::Time::DeltaTime();
  if (TimeLife <= currentTime) {
    Owner().SetActive(false);
    currentTime = 0;
  }
}

}  // namespace vs
