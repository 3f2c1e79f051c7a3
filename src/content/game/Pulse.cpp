/*
 * Sets x and y scale between 1 - amplitude and 1 + amplitude, replacing whatever scale the object
 * had.
 */
#include "content/game/Pulse.hpp"

#include <cmath>

#include "engine/Time.hpp"
#include "engine/Transform.hpp"

namespace content::game {

void Pulse::Update() {
  const float s =
      1 + amplitude * static_cast<float>(std::sin(engine::Time::UnscaledTime() * speed));
  GetTransform().SetLocalScale({s, s, 1});
}

}  // namespace content::game
