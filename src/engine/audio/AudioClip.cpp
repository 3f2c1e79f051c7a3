#include "engine/audio/AudioClip.hpp"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/Log.hpp"

namespace engine {

AudioClip::AudioClip(std::string name, int samples, int channels, int frequency)
    : name_(std::move(name)), samples_(samples), channels_(channels), frequency_(frequency) {
  if (samples_ <= 0)
    throw std::invalid_argument("audio clip \"" + name_ + "\": length must be above 0");
  if (channels_ < 1 || channels_ > 2)
    throw std::invalid_argument("audio clip \"" + name_ + "\": 1 or 2 channels, got " +
                                std::to_string(channels_));
  if (frequency_ <= 0)
    throw std::invalid_argument("audio clip \"" + name_ + "\": frequency must be above 0");
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels,
                                             int frequency, Generator generator) {
  // The constructor is private, so make_shared cannot reach it. It also checks the format, so a
  // bad length, channel count or frequency throws before the generator is looked at.
  std::shared_ptr<AudioClip> clip(
      new AudioClip(std::move(name), lengthSamples, channels, frequency));
  if (!generator) throw std::invalid_argument("audio clip \"" + clip->name_ + "\": no generator");
  clip->generator_ = std::move(generator);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreateStreamed(std::string name, int lengthSamples,
                                                     int channels, int frequency,
                                                     ReaderMaker maker) {
  std::shared_ptr<AudioClip> clip(
      new AudioClip(std::move(name), lengthSamples, channels, frequency));
  if (!maker) throw std::invalid_argument("audio clip \"" + clip->name_ + "\": no reader");
  clip->readerMaker_ = std::move(maker);
  return clip;
}

std::unique_ptr<AudioClipReader> AudioClip::OpenReader() const {
  if (!readerMaker_) {
    Log::Error("Audio clip \"" + name_ + "\": not streamed, it has no reader");
    return nullptr;
  }
  std::unique_ptr<AudioClipReader> reader;
  try {
    reader = readerMaker_();
  } catch (const std::exception& e) {
    Log::Error("Audio clip \"" + name_ + "\": opening its reader failed: " + e.what());
    return nullptr;
  }
  if (!reader) Log::Error("Audio clip \"" + name_ + "\": it gave no reader");
  return reader;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> interleaved,
                                                  int channels, int frequency) {
  // Testing channels first keeps the modulo from dividing by zero. Twelve values in 2 channels
  // make 6 frames; an empty vector passes here but is refused by the constructor, as its length is
  // 0.
  if (channels < 1 || interleaved.size() % static_cast<std::size_t>(channels) != 0)
    throw std::invalid_argument(
        "audio clip \"" + name + "\": " + std::to_string(interleaved.size()) +
        " values do not split into " + std::to_string(channels) + " channels");
  int frames = static_cast<int>(interleaved.size() / static_cast<std::size_t>(channels));
  std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), frames, channels, frequency));
  clip->kept_ = std::make_shared<const std::vector<float>>(std::move(interleaved));
  clip->data_ = clip->kept_;
  clip->state_ = AudioDataLoadState::Loaded;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name,
                                                const std::vector<std::int16_t>& interleaved,
                                                int channels, int frequency) {
  std::vector<float> f(interleaved.size());
  // Dividing by 32768 maps the lowest sample, -32768, to exactly -1, while the highest, 32767,
  // lands just below 1.
  std::transform(interleaved.begin(), interleaved.end(), f.begin(),
                 [](std::int16_t s) { return static_cast<float>(s) / 32768.0f; });
  return FromSamples(std::move(name), std::move(f), channels, frequency);
}

bool AudioClip::LoadAudioData() {
  if (data_) return true;
  if (readerMaker_) {  // made as it plays: nothing to keep
    state_ = AudioDataLoadState::Loaded;
    return true;
  }
  if (kept_) {
    data_ = kept_;
    state_ = AudioDataLoadState::Loaded;
    return true;
  }
  std::shared_ptr<const std::vector<float>> made;
  try {
    made = std::make_shared<const std::vector<float>>(generator_());
  } catch (const std::exception& e) {
    Log::Error("Audio clip \"" + name_ + "\": making its data failed: " + e.what());
    state_ = AudioDataLoadState::Failed;
    return false;
  }
  std::size_t expected = static_cast<std::size_t>(samples_) * static_cast<std::size_t>(channels_);
  const std::size_t got = made ? made->size() : 0;
  if (got != expected) {
    Log::Error("Audio clip \"" + name_ + "\": made " + std::to_string(got) + " values, expected " +
               std::to_string(expected));
    state_ = AudioDataLoadState::Failed;
    return false;
  }
  data_ = std::move(made);
  state_ = AudioDataLoadState::Loaded;
  return true;
}

bool AudioClip::UnloadAudioData() {
  // Drops only this clip's share: kept_ and other holders of the pointer still have the samples. A
  // Failed state is also reset to Unloaded.
  data_.reset();
  state_ = AudioDataLoadState::Unloaded;
  return true;
}

bool AudioClip::GetData(std::span<float> out, int offsetSamples) const {
  // An offset equal to the length is allowed and yields pure silence with a true result.
  if (!data_ || offsetSamples < 0 || offsetSamples > samples_) return false;
  std::size_t begin = static_cast<std::size_t>(offsetSamples) * static_cast<std::size_t>(channels_);
  // Whatever lies past the end of the clip is filled with zeros below. For a mono clip of 10
  // frames, offset 8 and room for 4 values give 2 samples and 2 zeros.
  std::size_t n = std::min(out.size(), data_->size() - begin);
  std::copy_n(data_->begin() + static_cast<std::ptrdiff_t>(begin), n, out.begin());
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(n), out.end(), 0.0f);
  return true;
}

}  // namespace engine

namespace engine {

AudioClipWindow::AudioClipWindow(std::unique_ptr<AudioClipReader> reader, int channels)
    : reader_(std::move(reader)),
      channels_(static_cast<std::size_t>(std::max(1, channels))),
      values_(kFrames * channels_, 0.0f) {}

const float* AudioClipWindow::Frames(std::size_t at, std::size_t count) {
  if (at < base_) {
    reader_->Rewind();
    base_ = 0;
    filled_ = 0;
  }
  const std::size_t end = base_ + filled_;
  if (at + count <= end) return values_.data() + (at - base_) * channels_;
  if (at < end) {
    // The frames still wanted move to the front; the reader goes on after them.
    std::copy(values_.begin() + static_cast<std::ptrdiff_t>((at - base_) * channels_),
              values_.begin() + static_cast<std::ptrdiff_t>(filled_ * channels_), values_.begin());
    filled_ = end - at;
  } else {
    // Skipped ahead: the frames in between are read and dropped.
    filled_ = 0;
    for (std::size_t from = end; from < at;) {
      const std::size_t n = std::min(kFrames, at - from);
      reader_->Read(std::span<float>(values_.data(), n * channels_));
      from += n;
    }
  }
  base_ = at;
  reader_->Read(
      std::span<float>(values_.data() + filled_ * channels_, (kFrames - filled_) * channels_));
  filled_ = kFrames;
  return values_.data();
}

}  // namespace engine
