#pragma once
// The ambient music player: plays its playlist on its own source, 3 s before a piece ends it
// fades out, picks another piece at random (never the one just played), loads it, plays it and
// fades back in. Each fade step waits 0.2 s of game time. It picks from a generator of its own,
// seeded from the run's seed, so the music never changes how a level plays.
//
// A playlist of one piece replays that piece; an empty one plays nothing (one warning).
#include <array>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Random.hpp"
#include "engine/Ref.hpp"
#include "engine/Routine.hpp"
#include "engine/SceneObject.hpp"
#include "engine/audio/AudioClip.hpp"

namespace engine {
class AudioSource;
}

namespace vs {

class QLAmdiendManager : public engine::Component {
 public:
  static constexpr float kFadeStepSeconds = 0.2f;
  static constexpr float kFadeOutStep = 0.05f;
  static constexpr float kFadeInStep = 0.01f;
  static constexpr float kChangeBeforeEnd = 3.0f;
  static constexpr std::size_t kSampleCount = 64;

  std::vector<engine::AudioClipPtr> clips;
  engine::Ref<engine::AudioSource> source;
  float maxVolume = 0.3f;                                       // what a fade-in rises to
  float maxScale = 100;                                         // kept for the authored visualiser
  std::vector<engine::Ref<engine::SceneObject>> spawnSampless;  // kept for the authored visualiser

  // Draws until it differs from the piece now playing, remembers it and returns it.
  engine::AudioClipPtr nextClip();
  // Fills the spectrum buffer from the source (channel 0, Blackman window).
  void GetSpectrum();
  const std::array<float, kSampleCount>& Samples() const { return _samples; }

  const engine::AudioClipPtr& CurrentClip() const { return _currentClip; }
  int NumberCurrentClip() const { return _numberCurrentClip; }

  void Start() override;
  void Update() override;

 private:
  engine::Routine ChangeClip();

  engine::AudioClipPtr _currentClip;  // empty while a change is under way
  int _numberCurrentClip = 0;
  std::array<float, kSampleCount> _samples{};
  bool warnedEmpty_ = false;
  // Its own draws: the pieces it picks never move the game's shared sequence.
  engine::RandomGenerator random_{engine::Random::SeedValue() ^ 0x6d7573696350ull};
};

}  // namespace vs
