/*
 * Judges a snapshot passed in by the caller and keeps no state, so the same situation gets the
 * same answer.
 */
#include "game/ads/VSAdPacing.hpp"

namespace vs {

bool VSAdPacing::InterstitialAllowed(const Situation& s) {
  const bool betweenLevels = s.state == GameplayState::Win || s.state == GameplayState::Lose ||
                             s.state == GameplayState::Lobby;
  // The limits are inclusive: exactly 90 seconds is enough, as is the default infinity.
  return betweenLevels && !s.removeAdsOwned && !s.firstSession &&
         s.levelsWon >= FirstLevelWithAds &&
         s.levelsSinceInterstitial >= LevelsBetweenInterstitials &&
         s.secondsSinceLastAd >= SecondsBetweenAds;
}

}  // namespace vs
