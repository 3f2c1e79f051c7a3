#pragma once
// The game's background music, synthesised: a bright march for play and a calmer evening
// tune. The pieces are composed once a run, off the main thread; a clip's samples are copied in
// when the player loads it and freed when it moves on.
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
