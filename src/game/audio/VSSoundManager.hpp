#pragma once
// The game's sound lists and the one audio source gameplay plays them on. Random picks play
// as one-shots over whatever sounds; shots and kicks put the first clip of their list on the
// source and play it.
#include <vector>

#include "core/TovuSingleton.hpp"
#include "engine/Ref.hpp"
#include "engine/audio/AudioClip.hpp"

namespace engine {
class AudioSource;
}

namespace vs {

class VSSoundManager : public tovu::TovuSingleton<VSSoundManager> {
 public:
  using ClipList = std::vector<engine::AudioClipPtr>;

  ClipList tankShootingClips;      // a tank's shot: the first clip
  ClipList boxesBeingHitClips;     // a wall takes damage
  ClipList boxesBeingHealedClips;  // a wall is healed
  ClipList swipeSounds;            // a swipe shifts the tanks
  ClipList giveCoinSounds;         // a coin is picked up
  ClipList levelUpClips;           // an upgrade bought: one at random
  ClipList failUpClips;            // an upgrade refused: one at random
  ClipList kickSound;              // the boss's finishing kick: the first clip
  ClipList hitEffectSound;         // each blow of the boss battle: one at random
  engine::Ref<engine::AudioSource> audioSource;

  // One clip of the list at random, as a one-shot on the shared source
  // (Instance()->PlayRandomOneShot(Instance()->levelUpClips)). Nothing without a source or
  // clips.
  void PlayRandomOneShot(const ClipList& list, float volumeScale = 1.0f);
  // The list's first clip put on the shared source and played (replacing the source's clip).
  void PlayFirst(const ClipList& list);
};

}  // namespace vs
