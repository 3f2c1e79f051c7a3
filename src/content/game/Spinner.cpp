#include "content/game/Spinner.hpp"

#include "engine/Engine.hpp"
#include "engine/Time.hpp"
#include "engine/Transform.hpp"

namespace content::game {

void Spinner::Update() {
  // Looks only: nothing hits or reads a spinning part, so a run nobody watches skips it.
  if (engine::Engine::Get().Headless()) return;
  GetTransform().Rotate(degreesPerSecond * engine::Time::DeltaTime(), space);
}

}  // namespace content::game
