#pragma once
// The spectrum of a stretch of samples: a window, a radix-2 FFT and the magnitudes of the
// lower half of the bins. n output values come from the last 2n samples, so bin k is centred
// on k x rate / (2n) hertz. A sine of amplitude A that sits on a bin reads about A there.
#include <span>

namespace engine {

enum class FFTWindow { Rectangular, Triangle, Hamming, Hanning, Blackman, BlackmanHarris };

class FrequencyBands {
 public:
  static constexpr int kMinBins = 64;
  static constexpr int kMaxBins = 1024;

  // out.size() bins from signal.size() == 2 x out.size() samples. False when the sizes do
  // not fit (out must be a power of two within kMinBins..kMaxBins).
  static bool Compute(std::span<const float> signal, FFTWindow window, std::span<float> out);
  static bool ValidBinCount(std::size_t n);
  static float WindowWeight(FFTWindow window, int i, int n);
};

}  // namespace engine
