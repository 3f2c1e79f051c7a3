#pragma once
// A sound: PCM frames (interleaved float, -1..1) with a sample rate and one or two channels.
// Clips are made in code, so a clip keeps the recipe that makes its data: unloading frees the
// samples and loading runs the recipe again, while length and format stay known throughout.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class AudioDataLoadState { Unloaded, Loaded, Failed };

class AudioClip {
 public:
  // Makes interleaved frames (samples x channels values) when the data is loaded.
  using Generator = std::function<std::vector<float>()>;
  // Hands over frames kept elsewhere (a piece composed once a run): loading shares them.
  using SharedGenerator = std::function<std::shared_ptr<const std::vector<float>>()>;

  // Throws std::invalid_argument for a clip that cannot exist (no frames, no channels, more
  // than two channels, a rate of 0). The data is made lazily: on LoadAudioData or first play.
  static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels,
                                           int frequency, Generator generator);
  // The same, for frames the recipe keeps itself: loading takes a share of them, not a copy.
  static std::shared_ptr<AudioClip> CreateShared(std::string name, int lengthSamples, int channels,
                                                 int frequency, SharedGenerator generator);
  // The data as given (loaded at once); reloading after an unload reuses the same samples.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> interleaved,
                                                int channels, int frequency);
  static std::shared_ptr<AudioClip> FromInt16(std::string name,
                                              const std::vector<std::int16_t>& interleaved,
                                              int channels, int frequency);

  const std::string& Name() const { return name_; }
  int Samples() const { return samples_; }  // frames per channel
  int Channels() const { return channels_; }
  int Frequency() const { return frequency_; }
  float Length() const { return static_cast<float>(samples_) / static_cast<float>(frequency_); }

  // Runs the recipe if the data is not in memory; false (and an error line) when it fails.
  bool LoadAudioData();
  // Frees the samples; a voice already playing keeps its own hold on them until it ends.
  bool UnloadAudioData();
  AudioDataLoadState LoadState() const { return state_; }
  bool Loaded() const { return state_ == AudioDataLoadState::Loaded; }

  // The loaded frames, or null while unloaded.
  std::shared_ptr<const std::vector<float>> Data() const { return data_; }
  // Copies interleaved values starting at frame offsetSamples; false when not loaded or out
  // of range.
  bool GetData(std::span<float> out, int offsetSamples) const;

 private:
  AudioClip(std::string name, int samples, int channels, int frequency);
  std::string name_;
  int samples_;
  int channels_;
  int frequency_;
  AudioDataLoadState state_ = AudioDataLoadState::Unloaded;
  Generator generator_;
  SharedGenerator sharedGenerator_;
  std::shared_ptr<const std::vector<float>> kept_;  // FromSamples: the source never goes
  std::shared_ptr<const std::vector<float>> data_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine
