#pragma once
// The ads module for tests: each kind of ad is ready from a set real time on (or never), a
// show is only counted, and the test ends it with Finish.
#include <limits>
#include <string>

#include "services/ads/IAdsService.hpp"

namespace services {

class ScriptedAds : public IAdsService {
 public:
  static constexpr double Never = std::numeric_limits<double>::infinity();
  std::string network = "scripted";
  std::string placement = "test";

  // Ready from this real time on (engine::Time::RealtimeSinceStartup).
  double interstitialReadyAt = 0;
  double rewardedReadyAt = 0;

  int runtimeInitializations = 0;
  int adsInitializations = 0;
  int interstitialsShown = 0;
  int rewardedShown = 0;
  int consentGrants = 0;
  bool bannerShown = false;
  bool bannerDestroyed = false;
  bool consent = false;
  bool removed = false;
  int removalResets = 0;

  void InitializeRuntime() override { ++runtimeInitializations; }
  void InitializeAds() override { ++adsInitializations; }
  void GrantDataPrivacyConsent() override {
    ++consentGrants;
    consent = true;
  }
  bool DataPrivacyConsent() const override { return consent; }
  bool IsInterstitialReady() override;
  void ShowInterstitial() override { ++interstitialsShown; }
  bool IsRewardedReady() override;
  void ShowRewarded() override { ++rewardedShown; }
  void ShowBanner(BannerPosition /*position*/) override {
    bannerShown = true;
    bannerDestroyed = false;
  }
  void HideBanner() override { bannerShown = false; }
  void DestroyBanner() override {
    bannerShown = false;
    bannerDestroyed = true;
  }
  void RemoveAds(bool revokeConsent) override {
    removed = true;
    if (revokeConsent) consent = false;
  }
  bool IsAdsRemoved() const override { return removed; }
  void ResetRemoveAds() override {
    removed = false;
    ++removalResets;
  }

  enum class Outcome { InterstitialClosed, RewardedCompleted, RewardedSkipped };
  // Raises the ad module's event for that outcome.
  void Finish(Outcome outcome);
};

}  // namespace services
