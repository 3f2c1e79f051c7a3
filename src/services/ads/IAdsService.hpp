#pragma once
// The mobile-services library as the game meets it: its runtime and its ads module
// (interstitial, rewarded and banner ads, data-privacy consent, the removal of ads). The
// composition root installs one implementation; everything else reaches it through Current().
#include <memory>
#include <string>

#include "engine/Event.hpp"

namespace services {

enum class BannerPosition { Bottom, Top };

class IAdsService {
 public:
  virtual ~IAdsService() = default;

  // The library's runtime, then its ads module.
  virtual void InitializeRuntime() = 0;
  virtual void InitializeAds() = 0;

  virtual void GrantDataPrivacyConsent() = 0;
  virtual bool DataPrivacyConsent() const = 0;

  virtual bool IsInterstitialReady() = 0;
  virtual void ShowInterstitial() = 0;
  virtual bool IsRewardedReady() = 0;
  virtual void ShowRewarded() = 0;

  virtual void ShowBanner(BannerPosition position) = 0;
  virtual void HideBanner() = 0;
  virtual void DestroyBanner() = 0;

  // The module's own removal flag; consent stays as it is unless revokeConsent.
  virtual void RemoveAds(bool revokeConsent) = 0;
  virtual bool IsAdsRemoved() const = 0;
  virtual void ResetRemoveAds() = 0;

  // Raised when an ad is over, with the network that served it and its placement.
  engine::Event<const std::string&, const std::string&> interstitialCompleted;
  engine::Event<const std::string&, const std::string&> rewardedCompleted;
  engine::Event<const std::string&, const std::string&> rewardedSkipped;

  // The installed service (null before one is installed and after the engine that ran it ended).
  static IAdsService* Current();
  static void Install(std::shared_ptr<IAdsService> service);
};

}  // namespace services
