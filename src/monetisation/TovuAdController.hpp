#pragma once
// The game's side of advertising: starts the ads module and grants consent, shows interstitial
// and rewarded ads after a short readiness wait and reports their outcome through one shared
// callback, shows and hides the banner, and keeps the remove-ads purchase ("BuyRemoveAds"),
// announced through onAdvertisingPurchased every time it is set.
#include <functional>
#include <string>
#include <string_view>

#include "core/TovuSingleton.hpp"
#include "engine/RunState.hpp"
#include "engine/Task.hpp"

namespace tovu {

class TovuAdController : public TovuSingleton<TovuAdController> {
 public:
  using DoAfter = std::function<void(bool)>;
  static constexpr const char* BuyRemoveAdsKey = "BuyRemoveAds";
  // Readiness is tested this many times after the first look, a second of real time apart.
  static constexpr int ReadinessWaits = 4;
  static constexpr double ReadinessWaitSeconds = 1.0;

  // Raised every time AdvertisingPurchased is set, changed or not. The run's
  // (engine/RunState.hpp): its handlers end with the engine.
  struct AdvertisingPurchasedKey;
  static constexpr engine::RunEvent<AdvertisingPurchasedKey, TovuAdController&>
      onAdvertisingPurchased{};

  bool showAdStarted = false;
  DoAfter showInterstitialAdDoAfter;
  // An ad the module never reports as over is given up after this many seconds of real time.
  double showTimeoutSeconds = 300;

  // Start-up hook: logs; the composition root adds StartAd to the normal list.
  static void SubsystemRegistration();
  // Makes the controller, starts the ads module and, a frame later, grants consent.
  static void StartAd();

  bool AdvertisingPurchased() const { return _advertisingPurchased; }
  void SetAdvertisingPurchased(bool value);

  void LoadPurchase();
  // Stores the removal and turns ads off; false when the store did not keep it.
  bool BuyRemoveAds();
  // Complete once the request is handed to the ads module or given up, not when the ad closes.
  engine::Task<> ShowInterstitialAd(DoAfter doAfter);
  engine::Task<> ShowReward(DoAfter doAfter);
  void ShowBanner();
  void HideBanner();

  void AdvertisingOnInterstitialAdCompleted(const std::string& network,
                                            const std::string& placement);
  void AdvertisingOnRewardedAdCompleted(const std::string& network, const std::string& placement);
  void AdvertisingOnRewardedAdSkipped(const std::string& network, const std::string& placement);

  static void Log(std::string_view message);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  static engine::Task<> StartAdAsync();
  enum class AdKind { Interstitial, Rewarded };
  engine::Task<> ShowAd(AdKind kind, DoAfter doAfter);
  void AdOver(bool result);

  bool _advertisingPurchased = false;
  bool adOnScreen_ = false;  // handed to the module, no outcome yet
  double adShownAt_ = 0;
  engine::Subscription interstitialCompleted_;
  engine::Subscription rewardedCompleted_;
  engine::Subscription rewardedSkipped_;
};

}  // namespace tovu
