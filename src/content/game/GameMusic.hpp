#pragma once
// The game's background music, synthesised: a bright march for play and a calmer evening
// tune. The samples of a piece are made when the player loads it and freed when it moves on.
#include <vector>

#include "engine/audio/AudioClip.hpp"

namespace engine {
class AudioSource;
class Scene;
}  // namespace engine

namespace content::game {

// The pieces, as fresh clips whose data is not made yet.
std::vector<engine::AudioClipPtr> MakeGameMusic();

// A "Music" object with its own source and the music player over the pieces; returns the
// source (the music setting switches it).
engine::AudioSource* AddGameMusic(engine::Scene& scene);

}  // namespace content::game
