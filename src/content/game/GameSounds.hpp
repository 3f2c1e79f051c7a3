#pragma once
// The game's sounds, synthesised: shots, hits, heals, swipes, coins, level up, fail, the boss's
// kick and blows. Samples are made on first play.
namespace vs {
class VSSoundManager;
}

namespace content::game {

// Fills every clip list of the sound manager.
void FillSounds(vs::VSSoundManager& sound);

}  // namespace content::game
