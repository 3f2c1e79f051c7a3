#include "engine/audio/AudioSystem.hpp"

#include <algorithm>
#include <cmath>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Time.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/MixerAudioBackend.hpp"
#include "engine/platform/CurrentPlatform.hpp"

namespace engine {

AudioSystem::AudioSystem(AudioBackendKind kind) {
  if (kind == AudioBackendKind::Device) backend_ = MixerAudioBackend::Open(platform::Audio());
  if (!backend_) backend_ = std::make_unique<SilentAudioBackend>();
}

AudioSystem::~AudioSystem() {
  for (auto* s : sources_)
    if (s) {
      // Stop needs the backend, which still exists here. Clearing system_ afterwards keeps the
      // source from calling back into a destroyed system.
      s->Stop();
      s->system_ = nullptr;
    }
  sources_.clear();
}

AudioSystem* AudioSystem::Current() {
  if (!Engine::Exists()) return nullptr;
  return Engine::Get().GetSystem<AudioSystem>();
}

bool AudioSystem::MixingNow() {
  const AudioSystem* audio = Current();
  return !audio || audio->Mixing();
}

void AudioSystem::Register(AudioSource& s) {
  // A source listed twice would be advanced twice a frame and play at double speed in the model.
  if (std::find(sources_.begin(), sources_.end(), &s) == sources_.end()) sources_.push_back(&s);
}

void AudioSystem::Unregister(AudioSource& s) { std::erase(sources_, &s); }

int AudioSystem::SourceCount() const { return static_cast<int>(sources_.size()); }

void AudioSystem::LateFrame() { Advance(Time::UnscaledDeltaTime()); }

void AudioSystem::Advance(float seconds) {
  pending_ += std::max(0.0, static_cast<double>(seconds)) * kOutputRate;
  // Only whole samples are played and the fraction waits for the next frame. At 144 frames a
  // second each step is 306.25 samples, so about every fourth frame plays 307 and no time is lost.
  double whole = std::floor(pending_);
  pending_ -= whole;
  std::size_t n = static_cast<std::size_t>(whole);
  // Without mixing the sources only move on: no sample of the step is kept.
  std::size_t m = mixing_ ? std::min<std::size_t>(n, AudioRing::kSize) : 0;
  mixLeft_.assign(m, 0.0f);
  mixRight_.assign(m, 0.0f);
  // With no listener the sources still advance, but they add zeros to the mix.
  float listenerGain = Listening() ? 1.0f : 0.0f;
  // Sources run no game code while advancing, so the list cannot change under us.
  for (auto* s : sources_) s->Advance(n, m, listenerGain, mixLeft_, mixRight_);
  // Skipped when mixing is off or the step was shorter than one sample.
  if (m > 0) output_.Write(mixLeft_, mixRight_);
  backend_->Tick();
}

void AudioSystem::SpectrumOf(const AudioRing& ring, std::span<float> samples, int channel,
                             FFTWindow window, const std::string& who) {
  // Cleared before the checks, so a refused request leaves zeros and not old values.
  std::fill(samples.begin(), samples.end(), 0.0f);
  if (!FrequencyBands::ValidBinCount(samples.size())) {
    Log::Error(who + ": spectrum size must be a power of two from " +
               std::to_string(FrequencyBands::kMinBins) + " to " +
               std::to_string(FrequencyBands::kMaxBins) + ", got " +
               std::to_string(samples.size()));
    return;
  }
  if (channel < 0 || channel > 1) {
    Log::Error(who + ": no audio channel " + std::to_string(channel) + " (0 or 1)");
    return;
  }
  // The transform takes two samples per bin, so the largest request, 1024 bins, reads the whole
  // ring of 2048.
  std::vector<float> recent(samples.size() * 2);
  ring.Latest(channel, recent);
  FrequencyBands::Compute(recent, window, samples);
}

void AudioSystem::OutputOf(const AudioRing& ring, std::span<float> samples, int channel,
                           const std::string& who) {
  std::fill(samples.begin(), samples.end(), 0.0f);
  // Latest would pad a longer request with zeros at the front; here it is refused with an error
  // instead.
  if (samples.size() > static_cast<std::size_t>(AudioRing::kSize)) {
    Log::Error(who + ": at most " + std::to_string(AudioRing::kSize) +
               " output samples, asked for " + std::to_string(samples.size()));
    return;
  }
  if (channel < 0 || channel > 1) {
    Log::Error(who + ": no audio channel " + std::to_string(channel) + " (0 or 1)");
    return;
  }
  ring.Latest(channel, samples);
}

void AudioSystem::GetOutputSpectrumData(std::span<float> samples, int channel,
                                        FFTWindow window) const {
  SpectrumOf(output_, samples, channel, window, "Audio output");
}

void AudioSystem::GetOutputData(std::span<float> samples, int channel) const {
  OutputOf(output_, samples, channel, "Audio output");
}

}  // namespace engine
