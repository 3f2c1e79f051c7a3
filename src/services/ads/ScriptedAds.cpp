/*
 * Answers readiness by comparing real time with two settable moments, and raises whichever ending
 * a test asks for.
 */
#include "services/ads/ScriptedAds.hpp"

#include "engine/Time.hpp"

namespace services {

bool ScriptedAds::IsInterstitialReady() {
  return engine::Time::RealtimeSinceStartup() >= interstitialReadyAt;
}

bool ScriptedAds::IsRewardedReady() {
  return engine::Time::RealtimeSinceStartup() >= rewardedReadyAt;
}

// Does not check that an ad was shown, so a test can raise any outcome at any time.
void ScriptedAds::Finish(Outcome outcome) {
  switch (outcome) {
    case Outcome::InterstitialClosed:
      interstitialCompleted(network, placement);
      break;
    case Outcome::RewardedCompleted:
      rewardedCompleted(network, placement);
      break;
    case Outcome::RewardedSkipped:
      rewardedSkipped(network, placement);
      break;
  }
}

}  // namespace services
