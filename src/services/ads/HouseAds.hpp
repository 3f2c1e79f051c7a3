#pragma once
// The ads module on the desktop: house ads the game draws itself. An interstitial is a
// full-screen card whose close button appears after CloseAfterSeconds; a rewarded ad is a card
// with a countdown of RewardedSeconds and a skip button (skipping raises "rewarded skipped",
// waiting it out "rewarded completed"); the banner is a strip along the bottom edge. An ad of
// either kind is ready loadSeconds after the previous one closed (or after the module started).
// All times are the engine's real time, which a headless run simulates.
//
// The drawing is not done here: a view (the game's house-ads canvas) reads Screen() every
// frame, calls Tick(), and hands the player's close and skip back. ensureView makes that view
// when something is about to be shown.
#include <functional>
#include <utility>

#include "services/ads/IAdsService.hpp"

namespace engine {
class KeyValueStore;
}

namespace services {

class HouseAds : public IAdsService {
 public:
  static constexpr const char* Network = "house";
  static constexpr const char* InterstitialPlacement = "between_levels";
  static constexpr const char* RewardedPlacement = "rewarded";
  // The module's own removal flag in the store.
  static constexpr const char* RemovedKey = "house_ads.removed";
  static constexpr double CloseAfterSeconds = 3;
  static constexpr double RewardedSeconds = 5;

  enum class Showing { None, Interstitial, Rewarded };
  struct ScreenState {
    Showing showing = Showing::None;
    double secondsShown = 0;
    bool closeAvailable = false;  // interstitial: its close button is there
    int countdown = 0;            // rewarded: whole seconds left, rounded up
    bool banner = false;
  };

  explicit HouseAds(double loadSeconds = 1.5, std::function<void()> ensureView = {});

  void InitializeRuntime() override;
  void InitializeAds() override;
  void GrantDataPrivacyConsent() override { consent_ = true; }
  bool DataPrivacyConsent() const override { return consent_; }
  bool IsInterstitialReady() override { return Ready(); }
  void ShowInterstitial() override;
  bool IsRewardedReady() override { return Ready(); }
  void ShowRewarded() override;
  void ShowBanner(BannerPosition position) override;
  void HideBanner() override { banner_ = false; }
  void DestroyBanner() override { banner_ = false; }
  void RemoveAds(bool revokeConsent) override;
  bool IsAdsRemoved() const override { return removed_; }
  void ResetRemoveAds() override;

  // What the view draws this frame.
  ScreenState Screen() const;
  // Ends a rewarded ad whose countdown has run out; the view calls it every frame.
  void Tick();
  // The player's close (interstitial, once its button is there) and skip (rewarded).
  void Close();
  void Skip();
  bool Initialized() const { return initialized_; }
  void SetEnsureView(std::function<void()> ensureView) { ensureView_ = std::move(ensureView); }

 private:
  bool Ready() const;
  void Show(Showing kind);
  void Ended();
  static double Now();

  double loadSeconds_;
  std::function<void()> ensureView_;
  bool initialized_ = false;
  bool consent_ = false;
  bool removed_ = false;
  bool banner_ = false;
  Showing showing_ = Showing::None;
  double shownAt_ = 0;
  double readyAt_ = 0;
};

}  // namespace services
