#pragma once
// Sound through the engine's own mixer: every voice is read from its clip's data (a streamed
// clip's from a small window its reader fills as the device pulls) at the device's rate,
// levelled and added up here; the platform's sound output only pulls the mixed
// frames on its own thread. Voices change on the main thread, under the one lock the pull takes.
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.hpp"
#include "engine/platform/AudioOutput.hpp"

namespace engine {

class MixerAudioBackend : public AudioBackend {
 public:
  static constexpr int kMaxVoices = 64;

  // Mixes for the platform's sound output; null (after an error line) when it has none.
  static std::unique_ptr<MixerAudioBackend> Open(AudioOutput& output);
  // A mixer that nothing pulls: whoever holds it calls Mix (tests).
  explicit MixerAudioBackend(AudioFormat format, std::string driver = "none");
  ~MixerAudioBackend() override;
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

  std::string Name() const override { return "mixer:" + driver_; }
  int Start(const AudioClip& clip, const std::shared_ptr<const std::vector<float>>& data, bool loop,
            float gain) override;
  void Stop(int handle) override;
  void Release(int handle) override;
  void Tick() override;
  void SetPaused(int handle, bool paused) override;
  void SetGain(int handle, float gain) override;

  // Any thread (the device's): fills the interleaved frames with every voice that plays.
  void Mix(std::span<float> frames);

  const AudioFormat& Format() const { return format_; }
  int ActiveVoices() const;
  // Released voices still playing their last moments.
  int DrainingVoices() const;

 private:
  struct Voice {
    std::shared_ptr<const std::vector<float>> data;  // interleaved, `channels` a frame
    std::unique_ptr<AudioClipWindow> stream;         // a streamed clip's frames instead
    std::size_t frames = 0;                          // the clip's length
    int channels = 1;
    double step = 1;      // clip frames per device frame
    double position = 0;  // in clip frames
    float gain = 1;
    bool loop = false;
    bool paused = false;
    bool released = false;
    bool finished = false;  // ran off its end
  };
  void MixVoice(Voice& voice, std::span<float> frames) const;

  AudioFormat format_;
  std::string driver_;
  mutable std::mutex mutex_;
  std::map<int, Voice> voices_;
  int nextHandle_ = 1;
  std::unique_ptr<AudioStream> stream_;  // last: pulls only while everything above exists
};

}  // namespace engine
