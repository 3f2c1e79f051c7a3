/*
 * Runs self-drawn ads from timestamps in real time instead of timers. Show stamps the start of an
 * ad; Close, Skip or Tick ends it, restarts the load time and raises the matching event, while
 * Screen works out the current picture from the same stamps. The banner stands outside this cycle,
 * and removal blocks it and interstitials but not rewarded ads.
 */
#include "services/ads/HouseAds.hpp"

#include <cmath>
#include <utility>

#include "engine/Engine.hpp"
#include "engine/KeyValueStore.hpp"
#include "engine/Log.hpp"
#include "engine/Time.hpp"

namespace services {

namespace {
const std::string& HouseNetworkName() {
  static const std::string name = HouseAds::Network;
  return name;
}
const std::string& HouseInterstitialPlacement() {
  static const std::string name = HouseAds::InterstitialPlacement;
  return name;
}
const std::string& HouseRewardedPlacement() {
  static const std::string name = HouseAds::RewardedPlacement;
  return name;
}
}  // namespace

HouseAds::HouseAds(double loadSeconds, std::function<void()> ensureView)
    : loadSeconds_(loadSeconds), ensureView_(std::move(ensureView)) {}

double HouseAds::Now() { return engine::Time::RealtimeSinceStartup(); }

void HouseAds::InitializeRuntime() { engine::Log::Info("House ads: runtime ready"); }

void HouseAds::InitializeAds() {
  initialized_ = true;
  readyAt_ = Now() + loadSeconds_;
  if (auto* store = engine::Engine::CurrentStore()) removed_ = store->LoadBool(RemovedKey, false);
}

bool HouseAds::Ready() const {
  // Both kinds of ad share this state, so showing one makes the other unready too.
  return initialized_ && showing_ == Showing::None && Now() >= readyAt_;
}

void HouseAds::Show(Showing kind) {
  if (!Ready()) {
    engine::Log::Warning("House ads: asked to show an ad that is not loaded; nothing shown");
    return;
  }
  if (ensureView_) ensureView_();
  showing_ = kind;
  shownAt_ = Now();
}

void HouseAds::ShowInterstitial() {
  // A removed module shows no interstitials; rewarded ads stay.
  if (removed_) return;
  Show(Showing::Interstitial);
}

void HouseAds::ShowRewarded() { Show(Showing::Rewarded); }

void HouseAds::ShowBanner(BannerPosition /*position*/) {
  if (removed_) return;
  if (ensureView_) ensureView_();
  banner_ = true;
}

void HouseAds::RemoveAds(bool revokeConsent) {
  removed_ = true;
  banner_ = false;
  if (revokeConsent) consent_ = false;
  if (auto* store = engine::Engine::CurrentStore()) store->SaveBool(RemovedKey, true);
}

void HouseAds::ResetRemoveAds() {
  removed_ = false;
  if (auto* store = engine::Engine::CurrentStore()) store->SaveBool(RemovedKey, false);
}

HouseAds::ScreenState HouseAds::Screen() const {
  ScreenState s;
  s.showing = showing_;
  s.banner = banner_ && !removed_;
  if (showing_ == Showing::None) return s;
  s.secondsShown = Now() - shownAt_;
  s.closeAvailable = showing_ == Showing::Interstitial && s.secondsShown >= CloseAfterSeconds;
  if (showing_ == Showing::Rewarded) {
    const double left = RewardedSeconds - s.secondsShown;
    // With 1.2 seconds shown, 3.8 are left and the countdown reads 4. Taking off 1e-9 keeps a
    // rounding error just above 3 from reading as 4.
    s.countdown = left > 0 ? static_cast<int>(std::ceil(left - 1e-9)) : 0;
  }
  return s;
}

void HouseAds::Ended() {
  showing_ = Showing::None;
  readyAt_ = Now() + loadSeconds_;
}

void HouseAds::Tick() {
  if (showing_ != Showing::Rewarded || Now() - shownAt_ < RewardedSeconds) return;
  // The state is reset before the event goes out, so handlers find no ad showing and the next Tick
  // cannot raise it again.
  Ended();
  rewardedCompleted(HouseNetworkName(), HouseRewardedPlacement());
}

void HouseAds::Close() {
  if (showing_ != Showing::Interstitial || Now() - shownAt_ < CloseAfterSeconds) return;
  Ended();
  interstitialCompleted(HouseNetworkName(), HouseInterstitialPlacement());
}

void HouseAds::Skip() {
  if (showing_ != Showing::Rewarded) return;
  Ended();
  rewardedSkipped(HouseNetworkName(), HouseRewardedPlacement());
}

}  // namespace services
