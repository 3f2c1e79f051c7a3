/*
 * Start schedules the object's removal, and until then each fixed step moves it up along its own y
 * axis.
 */
#include "game/ui/VSScoreText.hpp"

#include "engine/Engine.hpp"
#include "engine/Time.hpp"
#include "engine/Transform.hpp"

namespace vs {

void VSScoreText::Start() { engine::Destroy(Owner(), timeLife); }

void VSScoreText::FixedUpdate() {
  GetTransform().Translate(engine::Vec3{0, speed * engine::Time::DeltaTime(), 0},
                           engine::Space::Self);
}

}  // namespace vs
