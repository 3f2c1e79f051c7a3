/*
 * Pins down the static random generator: the sequence a seed gives, the bounds of integer and
 * float ranges, and the result of empty or reversed ones. The generator keeps its state between
 * calls, so each test seeds it before drawing. Integer ranges leave out their upper end, while
 * float ranges include both ends.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/Random.hpp"

namespace engine {
namespace {

// Reseeds first, so two calls with one seed compare whole sequences, whatever was drawn before.
std::vector<std::uint64_t> Draws(std::uint64_t seed, int count) {
  Random::Seed(seed);
  std::vector<std::uint64_t> out;
  out.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) out.push_back(Random::Next());
  return out;
}

TEST(RandomTest, SameSeedGivesTheSameSequenceOnEveryRun) {
  EXPECT_EQ(Draws(12345, 100), Draws(12345, 100));
  EXPECT_NE(Draws(12345, 100), Draws(12346, 100));
  // Pinned so a change of generator (or of platform behaviour) shows up: saved games and
  // recorded runs depend on it. xoshiro256** seeded through splitmix64 from 0.
  Random::Seed(0);
  EXPECT_EQ(Random::Next(), 0x99EC5F36CB75F2B4ull);
  EXPECT_EQ(Random::Next(), 0xBF6E1F784956452Aull);
}

TEST(RandomTest, DrawsStayInBoundsAndCoverThem) {
  Random::Seed(7);
  std::set<int> seen;
  bool floatMin = false, floatMax = false;
  for (int i = 0; i < 20000; ++i) {
    int lane = Random::Range(0, 3);
    ASSERT_GE(lane, 0);
    ASSERT_LT(lane, 3);
    seen.insert(lane);

    // The width of this range, 2^32 - 1, does not fit in an int.
    int wide = Random::Range(INT_MIN, INT_MAX);
    ASSERT_LT(wide, INT_MAX);
    int negative = Random::Range(-5, -2);
    ASSERT_GE(negative, -5);
    ASSERT_LT(negative, -2);

    float value = Random::Value();
    ASSERT_GE(value, 0.0f);
    ASSERT_LE(value, 1.0f);
    float ranged = Random::Range(-0.25f, 0.75f);
    ASSERT_GE(ranged, -0.25f);
    ASSERT_LE(ranged, 0.75f);
    // 1.0000001f rounds to the float right after 1.0f, so only two results are possible.
    float narrow = Random::Range(1.0f, 1.0000001f);
    ASSERT_GE(narrow, 1.0f);
    ASSERT_LE(narrow, 1.0000001f);
    floatMin |= narrow == 1.0f;
    floatMax |= narrow == 1.0000001f;
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
  EXPECT_TRUE(floatMin && floatMax) << "both ends of a closed range are reachable";
}

TEST(RandomTest, EmptyOrReversedRanges) {
  Random::Seed(1);
  EXPECT_EQ(Random::Range(4, 4), 4);
  // A reversed integer range returns its first argument, a reversed float range draws between the
  // two ends.
  EXPECT_EQ(Random::Range(9, 2), 9);
  EXPECT_EQ(Random::Range(INT_MAX, INT_MIN), INT_MAX);
  EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
  for (int i = 0; i < 1000; ++i) {
    float reversed = Random::Range(3.0f, 1.0f);
    ASSERT_GE(reversed, 1.0f);
    ASSERT_LE(reversed, 3.0f);
  }
}

}  // namespace
}  // namespace engine
