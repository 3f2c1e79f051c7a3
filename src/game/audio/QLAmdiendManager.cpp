#include "game/audio/QLAmdiendManager.hpp"

#include <string>

#include "engine/Log.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"

namespace vs {

void QLAmdiendManager::Start() {
  if (!source) source = Owner().GetComponent<engine::AudioSource>();
  if (!source) {
    engine::Log::Error("QLAmdiendManager on \"" + Owner().Name() +
                       "\": no AudioSource to play the music on");
    return;
  }
  StartRoutine(ChangeClip());
}

void QLAmdiendManager::Update() {
  if (!_currentClip || !source) return;
  if (source->Time() >= _currentClip->Length() - kChangeBeforeEnd) {
    engine::Log::Info("Load next clip");
    // Cleared first, so this starts once; the routine sets it again (perhaps in its first
    // step already, when there is nothing to fade out).
    _currentClip.reset();
    StartRoutine(ChangeClip());
  }
}

engine::AudioClipPtr QLAmdiendManager::nextClip() {
  const int count = static_cast<int>(clips.size());
  if (count == 0) return nullptr;
  if (count == 1) {
    _numberCurrentClip = 0;  // nothing else to move to: the one piece again
    return clips.front();
  }
  int index = _numberCurrentClip;
  while (index == _numberCurrentClip) index = random_.Range(0, count);
  _numberCurrentClip = index;
  return clips[static_cast<std::size_t>(index)];
}

engine::Routine QLAmdiendManager::ChangeClip() {
  // Music switched off when a change starts ends the player for good.
  if (!source || !source->Enabled()) co_return;
  if (clips.empty()) {
    if (!warnedEmpty_)
      engine::Log::Warning("QLAmdiendManager on \"" + Owner().Name() + "\": no music clips");
    warnedEmpty_ = true;
    co_return;
  }

  // The rising counter meets the falling volume halfway.
  if (source->Clip()) {
    for (float counter = 0; source && counter < source->Volume(); counter += kFadeOutStep) {
      source->SetVolume(source->Volume() - kFadeOutStep);
      co_await engine::wait::Seconds(kFadeStepSeconds);
    }
  }
  if (!source) co_return;

  source->SetVolume(0);
  engine::AudioClipPtr next = nextClip();
  if (engine::AudioClipPtr old = source->Clip()) {
    source->Pause();
    // A playlist of one keeps its piece loaded rather than making it again.
    if (old != next) old->UnloadAudioData();
  }
  // A run nobody hears (headless) never makes the piece's samples.
  if (engine::AudioSystem::MixingNow()) next->LoadAudioData();
  source->SetClip(next);
  // A source switched off during the fade keeps the piece and starts it when switched on.
  if (source->IsActiveAndEnabled()) source->Play();
  _currentClip = next;

  for (float counter = 0; source && counter < maxVolume; counter += kFadeInStep) {
    source->SetVolume(source->Volume() + kFadeInStep);
    co_await engine::wait::Seconds(kFadeStepSeconds);
  }
}

void QLAmdiendManager::GetSpectrum() {
  if (source) source->GetSpectrumData(_samples, 0, engine::FFTWindow::Blackman);
}

}  // namespace vs
