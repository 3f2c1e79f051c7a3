/*
 * Schedules its owner's destruction in Start, so set seconds before then.
 */
#include "content/game/ClearAfter.hpp"

#include "engine/Engine.hpp"

namespace content::game {

void ClearAfter::Start() { engine::Destroy(Owner(), seconds); }

}  // namespace content::game
