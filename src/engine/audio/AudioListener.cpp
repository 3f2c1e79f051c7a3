/*
 * Adds one to the audio system's listener count on enable and takes it back on disable or
 * destruction, provided that system is still current.
 */
#include "engine/audio/AudioListener.hpp"

#include "engine/audio/AudioSystem.hpp"

namespace engine {

AudioListener::~AudioListener() {
  if (system_ && system_ == AudioSystem::Current()) system_->ListenerOff();
}

void AudioListener::OnEnable() {
  system_ = AudioSystem::Current();
  if (system_) system_->ListenerOn();
}

void AudioListener::OnDisable() {
  if (system_ && system_ == AudioSystem::Current()) system_->ListenerOff();
  system_ = nullptr;
}

}  // namespace engine
