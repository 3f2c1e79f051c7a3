#include "engine/audio/MixerAudioBackend.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Log.hpp"

namespace engine {

namespace {

// What the mixer asks of a device: CD rate, two channels.
constexpr AudioFormat kWantedFormat{44100, 2};

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(AudioOutput& output) {
  // The mixer exists before the device pulls, so the first pull finds it whole.
  auto mixer = std::make_unique<MixerAudioBackend>(kWantedFormat);
  std::string error;
  MixerAudioBackend* self = mixer.get();
  std::unique_ptr<AudioStream> stream = output.Open(
      kWantedFormat, [self](std::span<float> frames) { self->Mix(frames); }, error);
  if (!stream) {
    Log::Error("Audio: " + error + "; sound is off");
    return nullptr;
  }
  {
    std::lock_guard lock(mixer->mutex_);
    mixer->format_ = stream->Format();
    mixer->driver_ = stream->DriverName();
  }
  mixer->stream_ = std::move(stream);
  return mixer;
}

MixerAudioBackend::MixerAudioBackend(AudioFormat format, std::string driver)
    : format_(format), driver_(std::move(driver)) {
  format_.channels = std::max(1, format_.channels);
  format_.frequency = std::max(1, format_.frequency);
}

MixerAudioBackend::~MixerAudioBackend() {
  stream_.reset();  // the device stops pulling before the voices go
}

int MixerAudioBackend::Start(const AudioClip& clip,
                             const std::shared_ptr<const std::vector<float>>& data, bool loop,
                             float gain) {
  if (clip.Channels() < 1 || clip.Frequency() < 1) return -1;
  if (!clip.Streamed() && (!data || data->empty())) return -1;
  Tick();  // a finished voice frees its place for this one
  const auto full = [this] { return static_cast<int>(voices_.size()) >= kMaxVoices; };
  {
    std::lock_guard lock(mutex_);
    if (full()) {
      Log::Warning("Audio: no free voice for clip \"" + clip.Name() + "\"");
      return -1;
    }
  }
  Voice v;
  if (clip.Streamed()) {
    // Opened here, on the main thread: the device's pulls only read.
    auto reader = clip.OpenReader();
    if (!reader) return -1;
    v.stream = std::make_unique<AudioClipWindow>(std::move(reader), clip.Channels());
    v.frames = static_cast<std::size_t>(clip.Samples());
  } else {
    v.data = data;
    v.frames = data->size() / static_cast<std::size_t>(clip.Channels());
  }
  v.channels = clip.Channels();
  v.step = static_cast<double>(clip.Frequency()) / format_.frequency;
  v.gain = std::clamp(gain, 0.0f, 1.0f);
  v.loop = loop;
  std::lock_guard lock(mutex_);
  const int handle = nextHandle_++;
  voices_.emplace(handle, std::move(v));
  return handle;
}

void MixerAudioBackend::Stop(int handle) {
  Voice gone;  // its samples are freed here, outside the lock
  std::lock_guard lock(mutex_);
  auto it = voices_.find(handle);
  if (it == voices_.end()) return;
  gone = std::move(it->second);
  voices_.erase(it);
}

void MixerAudioBackend::Release(int handle) {
  std::lock_guard lock(mutex_);
  auto it = voices_.find(handle);
  if (it == voices_.end()) return;
  it->second.released = true;
  it->second.loop = false;  // the model ended it: play out what is left, then go
}

void MixerAudioBackend::Tick() {
  std::vector<Voice> finished;  // freed outside the lock
  std::lock_guard lock(mutex_);
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (it->second.released && it->second.finished) {
      finished.push_back(std::move(it->second));
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
}

void MixerAudioBackend::SetPaused(int handle, bool paused) {
  std::lock_guard lock(mutex_);
  if (auto it = voices_.find(handle); it != voices_.end()) it->second.paused = paused;
}

void MixerAudioBackend::SetGain(int handle, float gain) {
  std::lock_guard lock(mutex_);
  if (auto it = voices_.find(handle); it != voices_.end())
    it->second.gain = std::clamp(gain, 0.0f, 1.0f);
}

int MixerAudioBackend::ActiveVoices() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                        [](const auto& v) { return !v.second.released; }));
}

int MixerAudioBackend::DrainingVoices() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const auto& v) {
    return v.second.released && !v.second.finished;
  }));
}

void MixerAudioBackend::Mix(std::span<float> frames) {
  std::fill(frames.begin(), frames.end(), 0.0f);
  std::lock_guard lock(mutex_);
  for (auto& [handle, voice] : voices_)
    if (!voice.paused && !voice.finished) MixVoice(voice, frames);
  for (float& value : frames) value = std::clamp(value, -1.0f, 1.0f);
}

// Adds one voice, read between its clip frames (linear), its first channel on a mono device,
// a mono clip on every channel.
void MixerAudioBackend::MixVoice(Voice& voice, std::span<float> frames) const {
  const float* data = voice.data ? voice.data->data() : nullptr;
  const auto clipChannels = static_cast<std::size_t>(voice.channels);
  const std::size_t clipFrames = voice.frames;
  if (clipFrames == 0) {
    voice.finished = true;
    return;
  }
  const auto channels = static_cast<std::size_t>(format_.channels);
  const std::size_t count = frames.size() / channels;
  for (std::size_t f = 0; f < count; ++f) {
    if (voice.position >= static_cast<double>(clipFrames)) {
      if (!voice.loop) {
        voice.finished = true;
        return;
      }
      voice.position = std::fmod(voice.position, static_cast<double>(clipFrames));
    }
    const auto at = static_cast<std::size_t>(voice.position);
    const auto weight = static_cast<float>(voice.position - static_cast<double>(at));
    // A stream's reader only goes forward: its last frame is read up to, not into, its first.
    std::size_t next = at + 1;
    if (next >= clipFrames) next = voice.loop && data ? 0 : at;
    const float* here = nullptr;
    const float* there = nullptr;
    if (voice.stream) {
      here = voice.stream->Frames(at, next - at + 1);
      there = here + (next - at) * clipChannels;
    } else {
      here = data + at * clipChannels;
      there = data + next * clipChannels;
    }
    for (std::size_t c = 0; c < channels; ++c) {
      const std::size_t from = std::min(c, clipChannels - 1);
      const float a = here[from];
      const float b = there[from];
      frames[f * channels + c] += (a + (b - a) * weight) * voice.gain;
    }
    voice.position += voice.step;
  }
}

}  // namespace engine
