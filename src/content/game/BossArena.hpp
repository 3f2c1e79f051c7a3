#pragma once
// The boss battle's stage: the player's hero behind the middle tank, the boss at the far end by
// the portals, the multiplication bar running on past the portals with a runway under it, and
// the battle component that plays them.
#include "engine/Scene.hpp"
#include "engine/anim/Animator.hpp"

namespace vs {
class ZRBossBattle;
}

namespace content::game {

// The score object template, registered by BuildBossArena.
inline constexpr const char* kBossScoreObjectTemplate = "VS.Boss.ScoreObject";

// Builds the arena into the scene; cameraRig is the animator of the camera rig (its
// "BossBattle" pose frames the fight). Build it after the camera rig, so the battle's moves
// of the rig come after the rig's own turning each frame.
vs::ZRBossBattle& BuildBossArena(engine::Scene& s, engine::Animator& cameraRig);

}  // namespace content::game
