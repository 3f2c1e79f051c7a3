#include "platform/desktop/SdlAudioOutput.hpp"

#include <SDL.h>

#include <utility>

#include "engine/Log.hpp"

namespace desktop {

namespace {

class SdlAudioStream final : public engine::AudioStream {
 public:
  explicit SdlAudioStream(engine::AudioOutput::Pull pull) : pull_(std::move(pull)) {}
  ~SdlAudioStream() override {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // waits for a pull under way
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  SdlAudioStream(const SdlAudioStream&) = delete;
  SdlAudioStream& operator=(const SdlAudioStream&) = delete;

  std::string DriverName() const override { return driver_; }
  engine::AudioFormat Format() const override { return format_; }

  bool OpenDevice(engine::AudioFormat wanted, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
      return false;
    }
    SDL_AudioSpec want{};
    want.freq = wanted.frequency;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(wanted.channels);
    want.samples = 1024;
    want.callback = &SdlAudioStream::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts our floats for the device, whatever it takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
      error = SDL_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    format_ = {have.freq, have.channels};
    const char* driver = SDL_GetCurrentAudioDriver();
    driver_ = driver ? driver : "unknown";
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

 private:
  static void Callback(void* self, Uint8* stream, int bytes) {
    auto* s = static_cast<SdlAudioStream*>(self);
    s->pull_(std::span<float>(reinterpret_cast<float*>(stream),
                              static_cast<std::size_t>(bytes) / sizeof(float)));
  }

  engine::AudioOutput::Pull pull_;
  SDL_AudioDeviceID device_ = 0;
  engine::AudioFormat format_;
  std::string driver_;
};

}  // namespace

std::unique_ptr<engine::AudioStream> SdlAudioOutput::Open(engine::AudioFormat wanted, Pull pull,
                                                          std::string& error) {
  auto stream = std::make_unique<SdlAudioStream>(pull);
  if (stream->OpenDevice(wanted, error)) return stream;
  // No sound card (a server, CI, a container): the dummy driver takes the sound and drops it.
  engine::Log::Warning("Audio: could not open the sound device (" + error +
                       "); using SDL's dummy audio driver");
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  stream = std::make_unique<SdlAudioStream>(std::move(pull));
  if (stream->OpenDevice(wanted, error)) return stream;
  error = "the dummy audio driver did not open either (" + error + ")";
  return nullptr;
}

}  // namespace desktop
