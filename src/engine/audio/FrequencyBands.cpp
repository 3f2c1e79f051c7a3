/*
 * Turns a block of real samples into a magnitude spectrum and keeps no state between calls.
 * Compute checks both sizes with ValidBinCount, weights each sample through WindowWeight,
 * transforms a local array in double precision and writes the scaled magnitudes to the caller's
 * span.
 */
#include "engine/audio/FrequencyBands.hpp"

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace engine {

// A power of two has a single set bit, so n & (n - 1) clears it: 64 & 63 is 0, while 96 & 95
// leaves 64.
bool FrequencyBands::ValidBinCount(std::size_t n) {
  return n >= static_cast<std::size_t>(kMinBins) && n <= static_cast<std::size_t>(kMaxBins) &&
         (n & (n - 1)) == 0;
}

float FrequencyBands::WindowWeight(FFTWindow window, int i, int n) {
  const double pi = std::numbers::pi;
  // Runs from 0 on the first sample to 1 on the last; the guard avoids dividing by zero when n is
  // 1.
  double x = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
  switch (window) {
    case FFTWindow::Rectangular:
      return 1.0f;
    case FFTWindow::Triangle:
      return static_cast<float>(1.0 - std::fabs(2.0 * x - 1.0));
    case FFTWindow::Hamming:
      return static_cast<float>(0.54 - 0.46 * std::cos(2 * pi * x));
    case FFTWindow::Hanning:
      return static_cast<float>(0.5 - 0.5 * std::cos(2 * pi * x));
    case FFTWindow::Blackman:
      return static_cast<float>(0.42 - 0.5 * std::cos(2 * pi * x) + 0.08 * std::cos(4 * pi * x));
    case FFTWindow::BlackmanHarris:
      return static_cast<float>(0.35875 - 0.48829 * std::cos(2 * pi * x) +
                                0.14128 * std::cos(4 * pi * x) - 0.01168 * std::cos(6 * pi * x));
  }
  return 1.0f;
}

bool FrequencyBands::Compute(std::span<const float> signal, FFTWindow window,
                             std::span<float> out) {
  if (!ValidBinCount(out.size()) || signal.size() != out.size() * 2) return false;
  const std::size_t n = signal.size();
  std::vector<std::complex<double>> a(n);
  double weightSum = 0;
  for (std::size_t i = 0; i < n; ++i) {
    double w = WindowWeight(window, static_cast<int>(i), static_cast<int>(n));
    weightSum += w;
    a[i] = signal[i] * w;
  }
  // In-place iterative radix-2 FFT: bit-reversal shuffle, then butterflies.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    // Adds one to j from the top bit down, so j is i with its bits mirrored: for n = 8, i = 1, 2,
    // 3 gives j = 4, 2, 6.
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    double angle = -2.0 * std::numbers::pi / static_cast<double>(len);
    std::complex<double> step(std::cos(angle), std::sin(angle));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> w(1.0, 0.0);
      for (std::size_t k = 0; k < len / 2; ++k) {
        auto u = a[i + k];
        auto v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        w *= step;
      }
    }
  }
  // A sine's energy splits between a bin and its mirror, hence the 2.
  double scale = weightSum > 0 ? 2.0 / weightSum : 0.0;
  for (std::size_t k = 0; k < out.size(); ++k) out[k] = static_cast<float>(std::abs(a[k]) * scale);
  return true;
}

}  // namespace engine
