#pragma once
// A sound: PCM frames (interleaved float, -1..1) with a sample rate and one or two channels.
// Clips are made in code, so a clip keeps the recipe that makes its data: unloading frees the
// samples and loading runs the recipe again, while length and format stay known throughout.
// A streamed clip (music) never holds its frames: whoever plays it opens a reader that makes
// them a stretch at a time, as they are needed.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class AudioDataLoadState { Unloaded, Loaded, Failed };

// Makes a streamed clip's frames in order, from the first.
class AudioClipReader {
 public:
  virtual ~AudioClipReader() = default;
  // The next out.size() / channels frames, interleaved; silence past the clip's end.
  virtual void Read(std::span<float> out) = 0;
  // Back to the first frame.
  virtual void Rewind() = 0;
};

// A streamed clip's frames through a small window ahead of whoever plays them: frames asked
// for in order are read a window at a time; an earlier frame (a loop) rewinds the reader.
class AudioClipWindow {
 public:
  static constexpr std::size_t kFrames = 2048;
  AudioClipWindow(std::unique_ptr<AudioClipReader> reader, int channels);
  // Frames at .. at + count - 1 (count at most kFrames), interleaved.
  const float* Frames(std::size_t at, std::size_t count);

 private:
  std::unique_ptr<AudioClipReader> reader_;
  std::size_t channels_;
  std::vector<float> values_;
  std::size_t base_ = 0;    // the clip frame values_ starts with
  std::size_t filled_ = 0;  // frames in values_
};

class AudioClip {
 public:
  // Makes interleaved frames (samples x channels values) when the data is loaded.
  using Generator = std::function<std::vector<float>()>;

  // Throws std::invalid_argument for a clip that cannot exist (no frames, no channels, more
  // than two channels, a rate of 0). The data is made lazily: on LoadAudioData or first play.
  static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels,
                                           int frequency, Generator generator);
  // A clip made as it plays: each voice opens its own reader. Loading keeps nothing.
  using ReaderMaker = std::function<std::unique_ptr<AudioClipReader>()>;
  static std::shared_ptr<AudioClip> CreateStreamed(std::string name, int lengthSamples,
                                                   int channels, int frequency, ReaderMaker maker);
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

  bool Streamed() const { return static_cast<bool>(readerMaker_); }
  // A reader from the first frame of a streamed clip; null (after an error line) for a clip
  // that is not streamed or whose reader cannot be made.
  std::unique_ptr<AudioClipReader> OpenReader() const;

  // The loaded frames, or null while unloaded (and always for a streamed clip).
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
  ReaderMaker readerMaker_;
  std::shared_ptr<const std::vector<float>> kept_;  // FromSamples: the source never goes
  std::shared_ptr<const std::vector<float>> data_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine
