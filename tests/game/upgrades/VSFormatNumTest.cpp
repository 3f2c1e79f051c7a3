#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "game/upgrades/VSFormatNum.hpp"

using vs::VSFormatNum;

namespace {

TEST(VSFormatNumTest, ShortensByThousandsAndRoundsToWholeNumbers) {
  struct Case {
    int num;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {1000, "1k"},
      {1499, "1k"},
      {1500, "2k"},       // halves round away from zero
      {999999, "1000k"},  // 999.999 is still below 1000 after one division
      {1000000, "1m"},
      {25400000, "25m"},
      {1000000000, "1b"},
      {std::numeric_limits<int>::max(), "2b"},
      {-1, "-1"},
      {-1500, "-1500"},  // negatives are never shortened
      {-25400000, "-25400000"},
      {std::numeric_limits<int>::min(), "-2147483648"},
  };
  for (const Case& c : cases) EXPECT_EQ(VSFormatNum::Format(c.num), c.text) << c.num;
}

TEST(VSFormatNumTest, FloatsStopAtTheLastSuffixAndNeverShowMinusZero) {
  struct Case {
    float num;
    const char* text;
  };
  // 999.5 is rounded after the shortening, so it stays without a suffix; nothing comes after
  // "t": larger numbers get more digits instead.
  const Case cases[] = {
      {0.0f, "0"},     {-0.0f, "0"},     {0.4f, "0"},   {-0.4f, "0"},     {0.5f, "1"},
      {999.4f, "999"}, {999.5f, "1000"}, {1e12f, "1t"}, {1e15f, "1000t"}, {25.4e6f, "25m"},
  };
  for (const Case& c : cases) EXPECT_EQ(VSFormatNum::Format(c.num), c.text) << c.num;
  EXPECT_EQ(VSFormatNum::Format(std::numeric_limits<float>::quiet_NaN()), "NaN");
  EXPECT_EQ(VSFormatNum::Format(std::numeric_limits<float>::infinity()), "∞");
}

}  // namespace
