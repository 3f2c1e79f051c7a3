/*
 * Both methods play through the one shared audioSource and do nothing when it, the list or the
 * chosen clip is missing, so an empty slot drawn at random is a silent call.
 */
#include "game/audio/VSSoundManager.hpp"

#include "engine/Random.hpp"
#include "engine/audio/AudioSource.hpp"

namespace vs {

void VSSoundManager::PlayRandomOneShot(const ClipList& list, float volumeScale) {
  if (!audioSource || list.empty()) return;
  const auto& clip =
      list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
  if (clip) audioSource->PlayOneShot(clip, volumeScale);
}

void VSSoundManager::PlayFirst(const ClipList& list) {
  if (!audioSource || list.empty() || !list.front()) return;
  audioSource->SetClip(list.front());
  audioSource->Play();
}

}  // namespace vs
