#pragma once
// When an interstitial may be shown between two levels. The rules keep ads honest: none in a
// player's first session, none before the fourth level is won, at most one every three levels,
// never within 90 seconds of the previous ad of either kind, never during play or the boss
// fight, none once the removal of ads is owned.
#include <limits>

#include "game/gameplay/GameplayTypes.hpp"

namespace vs {

struct VSAdPacing {
  static constexpr int FirstLevelWithAds = 4;
  static constexpr int LevelsBetweenInterstitials = 3;
  static constexpr double SecondsBetweenAds = 90;

  struct Situation {
    bool firstSession = true;
    int levelsWon = 0;
    int levelsSinceInterstitial = 0;  // level results this session since the last interstitial
    double secondsSinceLastAd = std::numeric_limits<double>::infinity();
    bool removeAdsOwned = false;
    GameplayState state = GameplayState::Null;
  };

  static bool InterstitialAllowed(const Situation& s);
};

}  // namespace vs
