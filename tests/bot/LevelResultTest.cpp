/*
 * Pins the exact wording of the results of a run, as JSON and as printed lines, by comparing whole
 * strings, so a renamed, added or reordered field fails.
 */
#include <gtest/gtest.h>

#include "bot/LevelResult.hpp"

namespace {

using bot::LevelResult;

std::vector<LevelResult> TwoLevels() {
  LevelResult won{1, "won", 48, "win", 2.4f, 37.25, 52, 7};
  LevelResult lost{2, "lost", 3, "none", 0, 12.0, 20, 1};
  return {won, lost};
}

TEST(LevelResultTest, SummaryJsonHasExactlyTheFieldsInOrderWithTotals) {
  // The coin total is 48 + 3 = 51. The float 2.4f must print as 2.4; simply widened to double it
  // would show as 2.4000000953674316.
  const auto j = bot::SummaryJson(TwoLevels());
  EXPECT_EQ(
      j.dump(),
      R"({"levels":[)"
      R"({"level":1,"result":"won","coins":48,"boss":"win","scoreLevel":2.4,"seconds":37.25,"shots":52,"swipes":7},)"
      R"({"level":2,"result":"lost","coins":3,"boss":"none","scoreLevel":0.0,"seconds":12.0,"shots":20,"swipes":1})"
      R"(],"won":1,"lost":1,"coins":51})");
  EXPECT_EQ(bot::SummaryJson({}).dump(), R"({"levels":[],"won":0,"lost":0,"coins":0})");
}

TEST(LevelResultTest, LinesShowTheBossMultiplierOnlyForAWonBattle) {
  const auto levels = TwoLevels();
  // 37.25 is exact in binary, so one decimal is a tie and goes to the even digit, 37.2.
  EXPECT_EQ(levels[0].Line(), "level 1: won  coins 48  boss win x2.4  37.2 s  shots 52  swipes 7");
  EXPECT_EQ(levels[1].Line(), "level 2: lost  coins 3  boss none  12.0 s  shots 20  swipes 1");
  EXPECT_EQ(bot::SummaryLine(levels), "summary: 2 levels, 1 won, 1 lost, 51 coins");
}

}  // namespace
