#pragma once
// The run's one random generator (xoshiro256**, seeded through splitmix64). The same seed
// gives the same sequence on every run and platform; it is meant for the main thread. Each
// engine has its own (engine/RunState.hpp); until Seed is called it runs from a fixed seed of 0.
#include <cstdint>

namespace engine {

class Random {
 public:
  static void Seed(std::uint64_t seed);
  // The seed given last (0 before any).
  static std::uint64_t SeedValue();
  // [minInclusive, maxExclusive); an empty range (min >= max) gives min.
  static int Range(int minInclusive, int maxExclusive);
  // [minInclusive, maxInclusive]; with min > max the result lies between them all the same.
  static float Range(float minInclusive, float maxInclusive);
  // [0, 1]
  static float Value();
  // 64 random bits.
  static std::uint64_t Next();
};

// A generator of its own, for a part whose draws must not move the program's one sequence
// (the music picks its pieces from one, so what is heard never changes how a level plays).
// The same draws as Random for the same seed.
class RandomGenerator {
 public:
  explicit RandomGenerator(std::uint64_t seed) { Seed(seed); }
  void Seed(std::uint64_t seed);
  std::uint64_t Next();
  // [minInclusive, maxExclusive); an empty range (min >= max) gives min.
  int Range(int minInclusive, int maxExclusive);

 private:
  std::uint64_t s_[4] = {};
};

}  // namespace engine
