/*
 * Scales the turn by the frame's time, so the rate does not depend on frame rate.
 */
#include "content/game/Spinner.hpp"

#include "engine/Time.hpp"
#include "engine/Transform.hpp"

namespace content::game {

void Spinner::Update() {
  GetTransform().Rotate(degreesPerSecond * engine::Time::DeltaTime(), space);
}

}  // namespace content::game
