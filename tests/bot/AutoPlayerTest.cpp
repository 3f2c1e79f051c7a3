#include <gtest/gtest.h>

#include "bot/AutoPlayer.hpp"

namespace {

using bot::AutoPlayer;
using Target = AutoPlayer::LaneTarget;
using K = Target::Kind;

constexpr int B = 0, Y = 1, R = 2;

TEST(AutoPlayerTest, BestShiftMatchesTheNearestWallsColours) {
  // Towers 0,1,2 are blue, yellow, red; the tanks carry them in lane order unless said.
  const std::array<int, 3> colours{B, Y, R};
  struct Case {
    const char* what;
    std::array<Target, 3> lanes;
    std::array<int, 3> towerIndex;
    int shift;
  };
  const Case cases[] = {
      {"already matching", {{{K::Wall, B, 5}, {K::Wall, Y, 5}, {K::Wall, R, 5}}}, {0, 1, 2}, 0},
      {"nothing to match", {{{K::None, 0, 0}, {K::Pickup, 0, 3}, {K::None, 0, 0}}}, {0, 1, 2}, 0},
      // Lane 0 wants red: tower 2 is one left shift away from tower 1, so the carried towers
      // must be 1,2,0 for it; with 0,1,2 red reaches lane 0 after two left shifts.
      {"one wall, two shifts", {{{K::Wall, R, 4}, {K::None, 0, 0}, {K::None, 0, 0}}}, {0, 1, 2}, 2},
      {"one wall, one shift", {{{K::Wall, Y, 4}, {K::None, 0, 0}, {K::None, 0, 0}}}, {0, 1, 2}, 1},
      // Two lanes disagree: the nearer wall wins.
      {"nearer wins", {{{K::Wall, Y, 2}, {K::Wall, Y, 10}, {K::None, 0, 0}}}, {0, 1, 2}, 1},
      {"nearer keeps", {{{K::Wall, Y, 10}, {K::Wall, Y, 2}, {K::None, 0, 0}}}, {0, 1, 2}, 0},
      {"after a swipe", {{{K::Wall, B, 4}, {K::None, 0, 0}, {K::None, 0, 0}}}, {1, 2, 0}, 2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AutoPlayer::BestShift(c.lanes, c.towerIndex, colours), c.shift) << c.what;
}

TEST(AutoPlayerTest, FiresOnlyWhereAShotHurtsOrCollects) {
  const std::array<int, 3> laneColours{B, Y, R};
  struct Case {
    const char* what;
    std::array<Target, 3> lanes;
    int lane;
  };
  const Case cases[] = {
      {"a wall it would heal", {{{K::Wall, Y, 3}, {K::None, 0, 0}, {K::None, 0, 0}}}, -1},
      {"the nearest it hurts", {{{K::Wall, B, 9}, {K::Wall, Y, 4}, {K::Wall, B, 1}}}, 1},
      {"a pick-up any colour collects", {{{K::Pickup, 0, 6}, {K::Wall, R, 2}, {K::None, 0, 0}}}, 0},
      {"nothing there", {{{K::None, 0, 0}, {K::None, 0, 0}, {K::None, 0, 0}}}, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AutoPlayer::LaneToFire(c.lanes, laneColours), c.lane) << c.what;
}

}  // namespace
