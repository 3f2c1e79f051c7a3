#pragma once
// Sound through SDL2_mixer: every voice is a chunk on a mixer channel. On a machine with no
// sound device the default driver (ALSA) fails to open; we then switch SDL to its dummy driver
// and carry on, so the game runs the same, only silent.
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.hpp"

struct Mix_Chunk;

namespace engine {

class SdlAudioBackend : public AudioBackend {
 public:
  // Null (after an error line) when not even the dummy driver opens.
  static std::unique_ptr<SdlAudioBackend> Open();
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  std::string Name() const override;
  int Start(const AudioClip& clip, const std::shared_ptr<const std::vector<float>>& data, bool loop,
            float gain) override;
  void Stop(int handle) override;
  void Release(int handle) override;
  void Tick() override;
  void SetPaused(int handle, bool paused) override;
  void SetGain(int handle, float gain) override;

  int DeviceFrequency() const { return frequency_; }
  int DeviceChannels() const { return channels_; }
  int ActiveVoices() const { return static_cast<int>(voices_.size()); }
  // Released voices the device is still finishing.
  int DrainingVoices() const { return static_cast<int>(draining_.size()); }

 private:
  SdlAudioBackend() = default;
  struct ChunkDeleter {
    void operator()(Mix_Chunk* c) const;
  };
  struct Voice {
    int channel = -1;
    std::vector<unsigned char> pcm;                  // the chunk's bytes in the device's format
    std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;  // points into pcm: freed first
  };
  // Clip data converted to the device's format, rate and channel count.
  bool Convert(const AudioClip& clip, const std::vector<float>& data,
               std::vector<unsigned char>& out) const;
  bool OwnsChannel(const Voice& v) const;

  std::string driver_;
  int frequency_ = 0;
  unsigned short format_ = 0;
  int channels_ = 0;
  int nextHandle_ = 1;
  std::map<int, std::unique_ptr<Voice>> voices_;
  std::vector<std::unique_ptr<Voice>> draining_;
};

}  // namespace engine
