#pragma once
// Where the sound actually goes. The audio system keeps the model of every voice (position,
// end, loop, gain, the recent output for spectra) on the main thread; a backend only starts,
// pauses, re-levels and stops voices on a device. The silent backend does nothing, so headless
// runs and tests behave exactly like a run with a sound card, minus the sound.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.hpp"

namespace engine {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual std::string Name() const = 0;
  // Starts the clip's loaded data from its beginning; returns a handle, or -1 when the device
  // cannot take another voice (the model still plays it, silently).
  virtual int Start(const AudioClip& clip, const std::shared_ptr<const std::vector<float>>& data,
                    bool loop, float gain) = 0;
  virtual void Stop(int handle) = 0;
  // The model says the voice reached its end: the device may still have its last moments
  // buffered, so let it finish instead of cutting it.
  virtual void Release(int handle) { Stop(handle); }
  virtual void SetPaused(int handle, bool paused) = 0;
  virtual void SetGain(int handle, float gain) = 0;
  // Once a frame.
  virtual void Tick() {}
};

class SilentAudioBackend : public AudioBackend {
 public:
  std::string Name() const override { return "silent"; }
  int Start(const AudioClip&, const std::shared_ptr<const std::vector<float>>&, bool,
            float) override {
    return -1;
  }
  void Stop(int) override {}
  void SetPaused(int, bool) override {}
  void SetGain(int, float) override {}
};

}  // namespace engine
