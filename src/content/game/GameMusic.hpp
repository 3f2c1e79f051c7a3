#pragma once
// The game's background music, synthesised: a bright march for play and a calmer evening
// tune. The pieces are composed once a run, off the main thread; a clip shares the composed samples
// while the player has it loaded.
#include <vector>

#include "engine/audio/AudioClip.hpp"

namespace engine {
class AudioSource;
class Scene;
}  // namespace engine

namespace content::game {

// Starts composing the pieces in the background (once a run), so they are ready by the time
// the game scene plays its first one. Loading a piece before that waits for it.
void ComposeGameMusic();

// The pieces, as fresh clips whose data is not loaded yet.
std::vector<engine::AudioClipPtr> MakeGameMusic();

// A "Music" object with its own source and the music player over the pieces; returns the
// source (the music setting switches it).
engine::AudioSource* AddGameMusic(engine::Scene& scene);

}  // namespace content::game
