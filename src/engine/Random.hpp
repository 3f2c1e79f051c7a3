#pragma once
// The program's one random generator (xoshiro256**, seeded through splitmix64). The same seed
// gives the same sequence on every run and platform; it is meant for the main thread.
// Until Seed is called it runs from a fixed seed of 0.
#include <cstdint>

namespace engine {

class Random {
 public:
  static void Seed(std::uint64_t seed);
  // [minInclusive, maxExclusive); an empty range (min >= max) gives min.
  static int Range(int minInclusive, int maxExclusive);
  // [minInclusive, maxInclusive]; with min > max the result lies between them all the same.
  static float Range(float minInclusive, float maxInclusive);
  // [0, 1]
  static float Value();
  // 64 random bits.
  static std::uint64_t Next();
};

}  // namespace engine
