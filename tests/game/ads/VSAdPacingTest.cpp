/*
 * Checks the rule that decides whether an interstitial ad may be shown, as a table of situations
 * with the expected answer. The cases start from one situation that is allowed and change a single
 * field, so a wrong answer points to the condition at fault. Several cases sit right beside a
 * limit to pin down where it lies.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/ads/VSAdPacing.hpp"

using vs::GameplayState;
using vs::VSAdPacing;

namespace {

struct PacingCase {
  // This becomes part of the googletest name, so it must be unique and hold only letters and
  // digits.
  std::string name;
  VSAdPacing::Situation situation;
  bool allowed;
};

// A returning player between levels, well past every limit.
VSAdPacing::Situation Returning() {
  VSAdPacing::Situation s;
  s.firstSession = false;
  s.levelsWon = 10;
  // This value and the 90 seconds below are allowed, while the cases with 2 levels and 89.9
  // seconds are refused, so both limits include their own value.
  s.levelsSinceInterstitial = 3;
  s.secondsSinceLastAd = 90;
  s.state = GameplayState::Win;
  return s;
}

// The change is applied to a fresh copy, so no case can affect another.
template <class F>
VSAdPacing::Situation ReturningWith(F change) {
  VSAdPacing::Situation s = Returning();
  change(s);
  return s;
}

class VSAdPacingTest : public ::testing::TestWithParam<PacingCase> {};

TEST_P(VSAdPacingTest, InterstitialAllowed) {
  EXPECT_EQ(VSAdPacing::InterstitialAllowed(GetParam().situation), GetParam().allowed);
}

using S = VSAdPacing::Situation;
INSTANTIATE_TEST_SUITE_P(
    Cases, VSAdPacingTest,
    ::testing::Values(
        PacingCase{"ReturningPlayerAfterAWin", Returning(), true},
        PacingCase{"AfterALoss", ReturningWith([](S& s) { s.state = GameplayState::Lose; }), true},
        PacingCase{"FromTheLobby", ReturningWith([](S& s) { s.state = GameplayState::Lobby; }),
                   true},
        PacingCase{"FirstSession", ReturningWith([](S& s) { s.firstSession = true; }), false},
        PacingCase{"ThreeLevelsWon", ReturningWith([](S& s) { s.levelsWon = 3; }), false},
        PacingCase{"FourLevelsWon", ReturningWith([](S& s) { s.levelsWon = 4; }), true},
        PacingCase{"TwoLevelsSinceTheLast",
                   ReturningWith([](S& s) { s.levelsSinceInterstitial = 2; }), false},
        PacingCase{"EightyNineSecondsSinceAnAd",
                   ReturningWith([](S& s) { s.secondsSinceLastAd = 89.9; }), false},
        PacingCase{"RemoveAdsOwned", ReturningWith([](S& s) { s.removeAdsOwned = true; }), false},
        PacingCase{"DuringPlay", ReturningWith([](S& s) { s.state = GameplayState::Game; }), false},
        PacingCase{"DuringTheBossFight", ReturningWith([](S& s) { s.state = GameplayState::Boss; }),
                   false},
        PacingCase{"Paused", ReturningWith([](S& s) { s.state = GameplayState::Pause; }), false}),
    [](const ::testing::TestParamInfo<PacingCase>& info) { return info.param.name; });

}  // namespace
