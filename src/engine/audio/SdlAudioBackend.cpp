/*
 * Plays clips by converting each into a private buffer in the device's format and handing that to
 * a mixer channel. Open picks the real or the dummy driver and records the format that Convert
 * then targets. Start builds a Voice and returns its handle, by which the other calls find it in
 * voices_. Stop destroys a voice at once, while Release moves it to draining_, which Tick empties
 * as the channels finish. Destroying a Voice is what silences it.
 */
#include "engine/audio/SdlAudioBackend.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Log.hpp"

namespace engine {

namespace {

constexpr int kMixerChannels = 64;

bool OpenDevice(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    error = Mix_GetError();
    // Undoes the init above, so the second attempt in Open brings the subsystem up afresh with the
    // driver chosen by then.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

// Out-of-range gains are clamped first; with a MIX_MAX_VOLUME of 128, a gain of 0.5 gives 64.
int ToMixVolume(float gain) {
  return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

void SdlAudioBackend::ChunkDeleter::operator()(Mix_Chunk* c) const {
  // Halts every channel still playing it before the struct goes; the bytes are ours.
  Mix_FreeChunk(c);
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open() {
  std::string error;
  if (!OpenDevice(error)) {
    // No sound card (a server, CI, a container): the dummy driver takes the sound and drops it.
    Log::Warning("Audio: could not open the sound device (" + error +
                 "); using SDL's dummy audio driver");
    // SDL reads this hint while the audio subsystem comes up, so it has to be set before the
    // second OpenDevice.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (!OpenDevice(error)) {
      Log::Error("Audio: the dummy audio driver did not open either (" + error + "); sound is off");
      return nullptr;
    }
  }
  std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
  const char* driver = SDL_GetCurrentAudioDriver();
  b->driver_ = driver ? driver : "unknown";
  // The device may settle on another rate or channel count than OpenDevice asked for, so the
  // actual values are read back.
  Mix_QuerySpec(&b->frequency_, &b->format_, &b->channels_);
  Mix_AllocateChannels(kMixerChannels);
  return b;
}

SdlAudioBackend::~SdlAudioBackend() {
  // Both lists go before the mixer closes, because ChunkDeleter still calls into it.
  voices_.clear();
  draining_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioBackend::Name() const { return "sdl:" + driver_; }

bool SdlAudioBackend::Convert(const AudioClip& clip, const std::vector<float>& data,
                              std::vector<unsigned char>& out) const {
  SDL_AudioCVT cvt;
  int built =
      SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(clip.Channels()), clip.Frequency(),
                        format_, static_cast<Uint8>(channels_), frequency_);
  if (built < 0) {
    Log::Error("Audio: cannot convert clip \"" + clip.Name() +
               "\" for the device: " + SDL_GetError());
    return false;
  }
  std::size_t bytes = data.size() * sizeof(float);
  // SDL converts in place and may need len_mult times the input size on the way, so the buffer is
  // made that large up front.
  out.assign(
      std::max<std::size_t>(bytes, bytes * static_cast<std::size_t>(std::max(1, cvt.len_mult))), 0);
  std::memcpy(out.data(), data.data(), bytes);
  // Zero means the clip already has the device's format, and the copied bytes serve as they are.
  if (built == 0) return true;
  cvt.buf = out.data();
  cvt.len = static_cast<int>(bytes);
  if (SDL_ConvertAudio(&cvt) != 0) {
    Log::Error("Audio: converting clip \"" + clip.Name() + "\" failed: " + SDL_GetError());
    return false;
  }
  // Cuts off the working room, which would otherwise be played as part of the sound.
  out.resize(static_cast<std::size_t>(cvt.len_cvt));
  return true;
}

// Returns a handle of 1 or more, or -1 when nothing plays. On a failed step the local Voice is
// destroyed and takes its chunk and bytes with it.
int SdlAudioBackend::Start(const AudioClip& clip,
                           const std::shared_ptr<const std::vector<float>>& data, bool loop,
                           float gain) {
  if (!data || data->empty()) return -1;
  Tick();  // a finished voice frees its channel for this one
  auto v = std::make_unique<Voice>();
  if (!Convert(clip, *data, v->pcm)) return -1;
  // The mixer does not copy these bytes, so pcm must stay unchanged in the Voice for as long as
  // the chunk exists.
  v->chunk.reset(Mix_QuickLoad_RAW(v->pcm.data(), static_cast<Uint32>(v->pcm.size())));
  if (!v->chunk) {
    Log::Error("Audio: cannot make a chunk of clip \"" + clip.Name() + "\": " + Mix_GetError());
    return -1;
  }
  // Each voice has a chunk of its own, so the chunk's volume is the voice's gain.
  Mix_VolumeChunk(v->chunk.get(), ToMixVolume(gain));
  // Channel -1 asks for the first free one; a loop count of -1 repeats forever and 0 plays once.
  v->channel = Mix_PlayChannel(-1, v->chunk.get(), loop ? -1 : 0);
  if (v->channel < 0) {
    Log::Warning("Audio: no free mixer channel for clip \"" + clip.Name() + "\"");
    return -1;
  }
  int handle = nextHandle_++;
  voices_[handle] = std::move(v);
  return handle;
}

bool SdlAudioBackend::OwnsChannel(const Voice& v) const {
  // A channel that finished on its own may already carry somebody else's chunk.
  return v.channel >= 0 && Mix_GetChunk(v.channel) == v.chunk.get();
}

void SdlAudioBackend::Stop(int handle) { voices_.erase(handle); }

// Gives up the handle without cutting the sound: the Voice lives on in draining_ because the
// channel still reads its pcm.
void SdlAudioBackend::Release(int handle) {
  auto it = voices_.find(handle);
  if (it == voices_.end()) return;
  draining_.push_back(std::move(it->second));
  voices_.erase(it);
}

void SdlAudioBackend::Tick() {
  // A paused channel still counts as playing here, so its voice is kept.
  std::erase_if(draining_, [this](const std::unique_ptr<Voice>& v) {
    return !OwnsChannel(*v) || !Mix_Playing(v->channel);
  });
}

void SdlAudioBackend::SetPaused(int handle, bool paused) {
  auto it = voices_.find(handle);
  // Without the ownership check a stale voice would pause whichever sound has since taken its
  // channel.
  if (it == voices_.end() || !OwnsChannel(*it->second)) return;
  if (paused)
    Mix_Pause(it->second->channel);
  else
    Mix_Resume(it->second->channel);
}

void SdlAudioBackend::SetGain(int handle, float gain) {
  auto it = voices_.find(handle);
  if (it == voices_.end()) return;
  // The gain sits on the voice's own chunk, not on the channel, so no ownership check is needed.
  Mix_VolumeChunk(it->second->chunk.get(), ToMixVolume(gain));
}

}  // namespace engine
