#include "content/game/Spinner.hpp"

#include "engine/Time.hpp"
#include "engine/Transform.hpp"

namespace content::game {

void Spinner::Update() {
  GetTransform().Rotate(degreesPerSecond * engine::Time::DeltaTime(), engine::Space::Self);
}

}  // namespace content::game
