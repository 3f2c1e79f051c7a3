#include "engine/Random.hpp"

#include <algorithm>
#include <array>

#include "engine/RunState.hpp"

namespace engine {
namespace {

std::uint64_t SplitMix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

struct Xoshiro256 {
  std::array<std::uint64_t, 4> s{};

  explicit Xoshiro256(std::uint64_t seed) { Reseed(seed); }

  void Reseed(std::uint64_t seed) {
    // SplitMix64 advances this local copy of the seed on each call, so the four words differ even
    // for seed 0.
    for (auto& word : s) word = SplitMix64(seed);
    // The all-zero state would only ever give zeros.
    if (s[0] == 0 && s[1] == 0 && s[2] == 0 && s[3] == 0) s[0] = 1;
  }

  std::uint64_t Next() {
    // The result comes from the state before it moves, and t must save s[1] before the lines below
    // change it.
    std::uint64_t result = RotateLeft(s[1] * 5, 7) * 9;
    std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = RotateLeft(s[3], 45);
    return result;
  }
};

// The run's generator and the seed it was given (engine/RunState.hpp): each engine starts from
// the fixed seed 0 until seeded, as the program did.
struct RunRandom {
  Xoshiro256 generator{0};
  std::uint64_t seed = 0;
};

RunRandom& TheRunRandom() { return RunSlot<RunRandom>(); }
Xoshiro256& Generator() { return TheRunRandom().generator; }

// An unbiased draw from [minInclusive, maxExclusive) out of 64-bit draws.
template <class Draw>
int RangeFromDraws(int minInclusive, int maxExclusive, Draw next) {
  if (minInclusive >= maxExclusive) return minInclusive;
  // Widening first keeps the subtraction from overflowing int: the full int range gives a span of
  // 4294967295.
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                                  static_cast<std::int64_t>(minInclusive));
  // Draws below the threshold would make the low values a little more likely: draw again.
  std::uint64_t threshold = (0 - span) % span;
  // The threshold is 2^64 mod span. For span 10 it is 6, so draws 0 to 5 are thrown away and the
  // count left is a multiple of 10.
  std::uint64_t draw;
  do draw = next();
  while (draw < threshold);
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                          static_cast<std::int64_t>(draw % span));
}

}  // namespace

void Random::Seed(std::uint64_t seed) {
  RunRandom& r = TheRunRandom();
  r.seed = seed;
  r.generator.Reseed(seed);
}

std::uint64_t Random::SeedValue() { return TheRunRandom().seed; }

std::uint64_t Random::Next() { return Generator().Next(); }

int Random::Range(int minInclusive, int maxExclusive) {
  return RangeFromDraws(minInclusive, maxExclusive, [] { return Generator().Next(); });
}

void RandomGenerator::Seed(std::uint64_t seed) {
  Xoshiro256 g(seed);
  for (std::size_t i = 0; i < 4; ++i) s_[i] = g.s[i];
}

std::uint64_t RandomGenerator::Next() {
  Xoshiro256 g(0);
  // The saved words replace the state built from 0, and the stepped words must be copied back, or
  // each call would return the same number.
  for (std::size_t i = 0; i < 4; ++i) g.s[i] = s_[i];
  const std::uint64_t out = g.Next();
  for (std::size_t i = 0; i < 4; ++i) s_[i] = g.s[i];
  return out;
}

int RandomGenerator::Range(int minInclusive, int maxExclusive) {
  return RangeFromDraws(minInclusive, maxExclusive, [this] { return Next(); });
}

float Random::Value() {
  // 24 bits fill a float's mantissa; dividing by 2^24 - 1 reaches 1 exactly.
  constexpr double kTop = static_cast<double>((1u << 24) - 1);
  return static_cast<float>(static_cast<double>(Next() >> 40) / kTop);
}

float Random::Range(float minInclusive, float maxInclusive) {
  double a = minInclusive;
  double b = maxInclusive;
  double value = a + (b - a) * static_cast<double>(Value());
  // Rounding to float must not step outside the range.
  return std::clamp(static_cast<float>(value), std::min(minInclusive, maxInclusive),
                    std::max(minInclusive, maxInclusive));
}

}  // namespace engine
