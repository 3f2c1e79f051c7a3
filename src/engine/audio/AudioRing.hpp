#pragma once
// The most recent output of something that plays (one source, or everything heard), two
// channels, at the audio model's rate: what spectra and output reads look at.
#include <algorithm>
#include <array>
#include <span>
#include <vector>

namespace engine {

class AudioRing {
 public:
  static constexpr int kSize = 2048;  // enough for 1024 spectrum bins

  // Appends n values per channel (left and right may be the same span for mono).
  void Write(std::span<const float> left, std::span<const float> right) {
    Allocate();
    // At most two straight runs: up to the end of the ring, then from its start.
    std::size_t done = 0;
    while (done < left.size()) {
      const std::size_t run = std::min(left.size() - done, static_cast<std::size_t>(kSize) - pos_);
      std::copy_n(left.begin() + static_cast<std::ptrdiff_t>(done), run,
                  data_[0].begin() + static_cast<std::ptrdiff_t>(pos_));
      std::copy_n(right.begin() + static_cast<std::ptrdiff_t>(done), run,
                  data_[1].begin() + static_cast<std::ptrdiff_t>(pos_));
      done += run;
      pos_ = (pos_ + run) % kSize;
    }
  }
  void WriteSilence(std::size_t n) {
    if (data_[0].empty()) return;  // never written: reads are silence anyway
    for (std::size_t i = 0; i < n; ++i) {
      data_[0][pos_] = data_[1][pos_] = 0.0f;
      pos_ = (pos_ + 1) % kSize;
    }
  }
  // The last out.size() values of the channel, oldest first (zeros before anything played).
  void Latest(int channel, std::span<float> out) const {
    std::size_t n = std::min<std::size_t>(out.size(), kSize);
    std::fill(out.begin(), out.end(), 0.0f);
    if (data_[0].empty()) return;
    const auto& d = data_[static_cast<std::size_t>(channel)];
    std::size_t start = (pos_ + kSize - n) % kSize;
    for (std::size_t i = 0; i < n; ++i) out[out.size() - n + i] = d[(start + i) % kSize];
  }

 private:
  void Allocate() {
    if (!data_[0].empty()) return;
    for (auto& d : data_) d.assign(kSize, 0.0f);
  }
  std::array<std::vector<float>, 2> data_;
  std::size_t pos_ = 0;
};

}  // namespace engine
