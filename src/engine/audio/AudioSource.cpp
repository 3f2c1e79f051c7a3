#include "engine/audio/AudioSource.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/Log.hpp"
#include "engine/Math.hpp"
#include "engine/SceneObject.hpp"
#include "engine/Time.hpp"
#include "engine/audio/AudioSystem.hpp"

namespace engine {

namespace {
constexpr std::size_t kMaxOneShots = 32;  // a runaway caller drops its oldest one-shots
}

AudioSource::~AudioSource() {
  if (system_ && system_ == AudioSystem::Current()) {
    Stop();
    system_->Unregister(*this);
  }
}

void AudioSource::OnEnable() {
  system_ = AudioSystem::Current();
  if (system_) system_->Register(*this);
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
  // Must come before system_ is cleared: StopVoice reaches the backend only through it.
  Stop();
  if (system_ && system_ == AudioSystem::Current()) system_->Unregister(*this);
  system_ = nullptr;
}

void AudioSource::SetClip(AudioClipPtr clip) {
  // Setting the same clip again leaves it playing.
  if (clip == clip_) return;
  if (main_) {
    StopVoice(*main_);
    main_.reset();
  }
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  // NaN and infinity become 0, so a bad value gives silence, not full volume.
  volume_ = Clamp01(std::isfinite(volume) ? volume : 0.0f);
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (main_) main_->loop = loop;
}

bool AudioSource::CheckPlayable(const char* what) const {
  if (IsActiveAndEnabled()) return true;
  Log::Warning("AudioSource on \"" + Owner().Name() + "\": cannot " + what +
               " while disabled or inactive");
  return false;
}

std::optional<AudioSource::Voice> AudioSource::MakeVoice(const AudioClipPtr& clip,
                                                         float volumeScale, bool loop) {
  // A run that does not mix plays clips by their length alone, without their samples.
  const bool mixing = !system_ || system_->Mixing();
  if (!clip || (mixing && !clip->LoadAudioData()))
    return std::nullopt;  // a failed load has its own error line
  Voice v;
  v.clip = clip;
  v.data = clip->Data();
  // The model reads a streamed clip through a reader of its own, so the device's pulls and
  // the frames' steps never wait for each other.
  if (mixing && clip->Streamed()) {
    auto reader = clip->OpenReader();
    if (!reader) return std::nullopt;
    v.stream = std::make_unique<AudioClipWindow>(std::move(reader), clip->Channels());
  }
  v.volumeScale = std::max(0.0f, volumeScale);
  v.loop = loop;
  v.startFrame = Time::FrameCount();
  if (system_) {
    float gain = VoiceGain(v) * (system_->Listening() ? 1.0f : 0.0f);
    v.handle = system_->Backend().Start(*clip, v.data, loop, gain);
    v.deviceGain = gain;
    if (v.handle >= 0 && paused_) system_->Backend().SetPaused(v.handle, true);
  }
  return v;
}

void AudioSource::StopVoice(Voice& v) {
  if (v.handle >= 0 && system_) system_->Backend().Stop(v.handle);
  v.handle = -1;
}

// For voices whose model position has reached the end; StopVoice is for those cut short.
void AudioSource::ReleaseVoice(Voice& v) {
  if (v.handle >= 0 && system_) system_->Backend().Release(v.handle);
  v.handle = -1;
}

void AudioSource::Play() {
  if (!CheckPlayable("play")) return;
  if (main_) {
    StopVoice(*main_);
    main_.reset();
  }
  // Resumes paused one-shots as well. It runs after the old main voice is gone, so that voice is
  // not resumed, and before MakeVoice, so the new one does not start paused.
  UnPause();
  main_ = MakeVoice(clip_, 1.0f, loop_);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
  if (!clip) {
    Log::Warning("AudioSource on \"" + Owner().Name() + "\": PlayOneShot without a clip");
    return;
  }
  if (!CheckPlayable("play a one-shot")) return;
  auto v = MakeVoice(clip, volumeScale, false);
  if (!v) return;
  // Checked after the new voice exists, so a failed load costs no playing one-shot. New voices go
  // to the back, so the front is the oldest.
  if (oneShots_.size() >= kMaxOneShots) {
    StopVoice(oneShots_.front());
    oneShots_.erase(oneShots_.begin());
  }
  oneShots_.push_back(std::move(*v));
}

void AudioSource::Pause() {
  if (paused_ || !HasVoices()) return;
  paused_ = true;
  if (!system_) return;
  if (main_ && main_->handle >= 0) system_->Backend().SetPaused(main_->handle, true);
  for (auto& v : oneShots_)
    if (v.handle >= 0) system_->Backend().SetPaused(v.handle, true);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  if (!system_) return;
  if (main_ && main_->handle >= 0) system_->Backend().SetPaused(main_->handle, false);
  for (auto& v : oneShots_)
    if (v.handle >= 0) system_->Backend().SetPaused(v.handle, false);
}

void AudioSource::Stop() {
  if (main_) StopVoice(*main_);
  main_.reset();
  for (auto& v : oneShots_) StopVoice(v);
  oneShots_.clear();
  paused_ = false;
}

float AudioSource::Time() const {
  if (!main_) return 0.0f;
  // Position counts clip frames: 22050 in a 44100 Hz clip is 0.5 seconds.
  return static_cast<float>(main_->position / main_->clip->Frequency());
}

int AudioSource::TimeSamples() const { return main_ ? static_cast<int>(main_->position) : 0; }

bool AudioSource::IsPlaying() const { return !paused_ && HasVoices(); }

void AudioSource::GetSpectrumData(std::span<float> samples, int channel, FFTWindow window) const {
  AudioSystem::SpectrumOf(ring_, samples, channel, window,
                          "AudioSource on \"" + Owner().Name() + "\"");
}

void AudioSource::GetOutputData(std::span<float> samples, int channel) const {
  AudioSystem::OutputOf(ring_, samples, channel, "AudioSource on \"" + Owner().Name() + "\"");
}

void AudioSource::SyncGains(float listenerGain) {
  if (!system_) return;
  auto sync = [&](Voice& v) {
    float g = VoiceGain(v) * listenerGain;
    // deviceGain holds the last value sent, so the backend is called only on a change of volume,
    // mute or listener.
    if (v.handle >= 0 && g != v.deviceGain) {
      system_->Backend().SetGain(v.handle, g);
      v.deviceGain = g;
    }
  };
  if (main_) sync(*main_);
  for (auto& v : oneShots_) sync(v);
}

void AudioSource::Mix(Voice& v, std::size_t n, std::size_t m, std::span<float> left,
                      std::span<float> right) const {
  const double rate = static_cast<double>(v.clip->Frequency()) / AudioSystem::kOutputRate;
  const double frames = v.clip->Samples();
  const std::size_t ch = static_cast<std::size_t>(v.clip->Channels());
  const float gain = VoiceGain(v);
  // Only the last m of the step's n samples are kept; a silent voice adds nothing to them.
  if (gain != 0.0f && frames > 0 && m > 0 && (v.data || v.stream)) {
    double p = v.position + static_cast<double>(n - m) * rate;
    if (v.loop) p = std::fmod(p, frames);
    std::size_t j = 0;
    if (v.data && rate == 1.0 && ch == 1) {
      // Clips at the output rate (most of them): a straight run of samples, which vectorises.
      const auto& d = *v.data;
      const auto first = static_cast<std::size_t>(p);
      const std::size_t run = std::min(m, d.size() - std::min(d.size(), first));
      const float* src = d.data() + first;
      for (std::size_t k = 0; k < run; ++k) {
        const float l = src[k] * gain;
        left[k] += l;
        right[k] += l;
      }
      j = run;
      p += static_cast<double>(run);
    }
    for (; j < m; ++j, p += rate) {
      if (p >= frames) {
        if (!v.loop) break;
        p = std::fmod(p, frames);
      }
      const auto at = static_cast<std::size_t>(p);
      const float* f = v.stream ? v.stream->Frames(at, 1) : v.data->data() + at * ch;
      const float l = f[0] * gain;
      left[j] += l;
      right[j] += ch > 1 ? f[1] * gain : l;
    }
  }
  v.position += static_cast<double>(n) * rate;
  if (v.loop)
    v.position = std::fmod(v.position, frames);
  else if (v.position >= frames)
    v.ended = true;
}

void AudioSource::Advance(std::size_t n, std::size_t m, float listenerGain,
                          std::span<float> mixLeft, std::span<float> mixRight) {
  SyncGains(listenerGain);
  if (!HasVoices() || paused_) {
    if (silentFor_ < AudioRing::kSize) {
      ring_.WriteSilence(m);
      silentFor_ += m;
    }
    return;
  }
  // Main thread only, so one scratch buffer serves every source. A step mixes at most the
  // ring's length, so the buffers never grow.
  static std::array<float, AudioRing::kSize> leftBuffer, rightBuffer;
  const std::span<float> left(leftBuffer.data(), m), right(rightBuffer.data(), m);
  std::fill(left.begin(), left.end(), 0.0f);
  std::fill(right.begin(), right.end(), 0.0f);
  const std::int64_t frame = Time::FrameCount();
  if (main_ && main_->startFrame != frame) Mix(*main_, n, m, left, right);
  for (auto& v : oneShots_)
    if (v.startFrame != frame) Mix(v, n, m, left, right);
  // Nothing mixed (nobody listens) leaves the ring as it is, unmade until something is heard.
  if (m > 0) ring_.Write(left, right);
  silentFor_ = 0;
  for (std::size_t j = 0; j < m; ++j) {
    mixLeft[j] += left[j] * listenerGain;
    mixRight[j] += right[j] * listenerGain;
  }
  if (main_ && main_->ended) {
    ReleaseVoice(*main_);
    main_.reset();
  }
  for (auto& v : oneShots_)
    if (v.ended) ReleaseVoice(v);
  std::erase_if(oneShots_, [](const Voice& v) { return v.ended; });
}

}  // namespace engine
