#pragma once
// The duel's stage on the track: the champion behind the middle tank, the opponent by the
// portals, the duel component, and its gauge panel (the needle over five zones, the strike
// timer, the hint) on a canvas of its own.

namespace engine {
class Scene;
}

namespace vs {
class VSWinScene;
}

namespace content::game {

vs::VSWinScene& BuildDuelArena(engine::Scene& s);

}  // namespace content::game
