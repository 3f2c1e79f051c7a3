/*
 * Passes ad requests to the ads service, which is looked up at each use and may be absent.
 * showAdStarted admits one request at a time, and the stored callback waits until a service event
 * or the timeout in Update leads to AdOver, which reports the result and admits requests again.
 * The purchase flag is loaded on enabling; it answers interstitial requests without an ad but
 * leaves rewarded ones alone.
 */
#include "monetisation/TovuAdController.hpp"

#include <utility>

#include "core/TovuLog.hpp"
#include "engine/Engine.hpp"
#include "engine/KeyValueStore.hpp"
#include "engine/Time.hpp"
#include "engine/Waits.hpp"
#include "services/ads/IAdsService.hpp"

namespace tovu {

namespace {
constexpr const char* kAdControllerTag = "TovuAdController";
}

void TovuAdController::SubsystemRegistration() { Log("SubsystemRegistration"); }

void TovuAdController::StartAd() { StartAdAsync().Forget(); }

// The order matters: the controller exists and has subscribed before the module is initialised, so
// it can hear the first events.
engine::Task<> TovuAdController::StartAdAsync() {
  // Making the component runs its enable step: the purchase is loaded and the events heard.
  InstantiateSingleton(true);
  Log("GrantDataPrivacyConsent");
  if (auto* ads = services::IAdsService::Current()) ads->InitializeAds();
  co_await engine::wait::NextFrame();
  // Looked up afresh because the pointer from before the wait may no longer be the current
  // service.
  if (auto* ads = services::IAdsService::Current()) ads->GrantDataPrivacyConsent();
}

// The flag changes before the event, so listeners that ask AdvertisingPurchased() get the new
// value. Nothing is saved here; BuyRemoveAds does that.
void TovuAdController::SetAdvertisingPurchased(bool value) {
  _advertisingPurchased = value;
  onAdvertisingPurchased.Invoke(*this);
}

void TovuAdController::OnEnable() {
  TovuSingleton::OnEnable();
  LoadPurchase();
  auto* ads = services::IAdsService::Current();
  // The purchase is already loaded at this point, so that part works without an ads service.
  if (!ads) return;
  using Handler = engine::Delegate<void(const std::string&, const std::string&)>;
  // The subscriptions are kept as members so that OnDisable can end them.
  interstitialCompleted_ = ads->interstitialCompleted.Subscribe(
      Handler::Bind<&TovuAdController::AdvertisingOnInterstitialAdCompleted>(this));
  rewardedCompleted_ = ads->rewardedCompleted.Subscribe(
      Handler::Bind<&TovuAdController::AdvertisingOnRewardedAdCompleted>(this));
  rewardedSkipped_ = ads->rewardedSkipped.Subscribe(
      Handler::Bind<&TovuAdController::AdvertisingOnRewardedAdSkipped>(this));
}

void TovuAdController::OnDisable() {
  interstitialCompleted_.Reset();
  rewardedCompleted_.Reset();
  rewardedSkipped_.Reset();
}

void TovuAdController::LoadPurchase() {
  auto* store = engine::Engine::CurrentStore();
  // A missing store or key counts as not purchased. Going through the setter means listeners are
  // told on each enabling, even if nothing changed.
  SetAdvertisingPurchased(store && store->LoadBool(BuyRemoveAdsKey, false));
  auto* ads = services::IAdsService::Current();
  if (AdvertisingPurchased()) {
    Log("BuyRemoveAds true");
    if (ads) ads->RemoveAds(false);
  } else if (ads && ads->IsAdsRemoved()) {
    // The module never treats ads as removed while the game's key does not.
    ads->ResetRemoveAds();
  }
}

bool TovuAdController::BuyRemoveAds() {
  Log("BuyRemoveAds!!!");
  // Set before saving, so the removal takes effect in this run even when the store fails.
  SetAdvertisingPurchased(true);
  auto* store = engine::Engine::CurrentStore();
  const bool kept = store && store->SaveBool(BuyRemoveAdsKey, true);
  if (!kept)
    TovuLog::LogError(kAdControllerTag,
                      std::string("The removal of ads could not be saved under \"") +
                          BuyRemoveAdsKey + "\": it holds for this run only");
  if (auto* ads = services::IAdsService::Current()) ads->RemoveAds(false);
  HideBanner();
  return kept;
}

engine::Task<> TovuAdController::ShowInterstitialAd(DoAfter doAfter) {
  if (AdvertisingPurchased()) {
    // The caller is told true, as after a completed ad, so the game's flow goes on the same way
    // for buyers.
    if (doAfter) doAfter(true);
    co_return;
  }
  co_await ShowAd(AdKind::Interstitial, std::move(doAfter));
}

engine::Task<> TovuAdController::ShowReward(DoAfter doAfter) {
  // Rewarded ads stay on offer after the removal of ads.
  co_await ShowAd(AdKind::Rewarded, std::move(doAfter));
}

// Looks for a ready ad at attempts 0 to 4 with a one-second wait between, so a request is given up
// after five looks and about 4 s. If an ad is ready, the outcome arrives later through AdOver.
engine::Task<> TovuAdController::ShowAd(AdKind kind, DoAfter doAfter) {
  if (showAdStarted) co_return;  // one at a time; this request's callback is never called
  // Raised before the first wait, so a second request arriving during the waits is turned away.
  showAdStarted = true;
  engine::Ref<TovuAdController> self(this);
  const bool rewarded = kind == AdKind::Rewarded;
  for (int attempt = 0;; ++attempt) {
    auto* ads = services::IAdsService::Current();
    if (ads && (rewarded ? ads->IsRewardedReady() : ads->IsInterstitialReady())) {
      // The callback, flag and time are stored before the show call, so they are in place even if
      // the module reports an outcome from inside it.
      showInterstitialAdDoAfter = std::move(doAfter);
      adOnScreen_ = true;
      adShownAt_ = engine::Time::RealtimeSinceStartup();
      if (rewarded)
        ads->ShowRewarded();
      else
        ads->ShowInterstitial();
      co_return;
    }
    if (attempt >= ReadinessWaits) {
      Log(rewarded ? "ShowReward Ad not loaded " : "Ad not loaded");
      // Lowered before the callback, so the callback can request another ad straight away.
      showAdStarted = false;
      if (doAfter) doAfter(false);
      co_return;
    }
    Log(rewarded ? "ShowReward Ad not prepared. Wait" : "Ad not prepared. Wait");
    co_await engine::wait::SecondsRealtime(ReadinessWaitSeconds);
    // The controller may have been destroyed during the wait. This test must come before any
    // member is touched again; the coroutine then ends without calling the callback.
    if (!self) co_return;
  }
}

void TovuAdController::ShowBanner() {
  if (auto* ads = services::IAdsService::Current())
    ads->ShowBanner(services::BannerPosition::Bottom);
}

void TovuAdController::HideBanner() {
  auto* ads = services::IAdsService::Current();
  if (!ads) return;
  if (showAdStarted)
    ads->DestroyBanner();
  else
    ads->HideBanner();
}

// The common end for the service's events and the timeout. The on-screen flag falls first, so
// Update cannot time out an ad whose outcome is already being handled.
void TovuAdController::AdOver(bool result) {
  adOnScreen_ = false;
  // Not cleared after use: a later outcome calls the last stored callback again.
  if (showInterstitialAdDoAfter) showInterstitialAdDoAfter(result);
  showAdStarted = false;
}

void TovuAdController::AdvertisingOnInterstitialAdCompleted(const std::string& network,
                                                            const std::string& placement) {
  Log("Interstitial ad has been closed. " + network + " location:" + placement);
  // Interstitials have no skip event here, so a closed one counts as success.
  AdOver(true);
}

void TovuAdController::AdvertisingOnRewardedAdCompleted(const std::string& network,
                                                        const std::string& placement) {
  Log("ShowReward  ad has been Completed. " + network + " location:" + placement);
  AdOver(true);
}

void TovuAdController::AdvertisingOnRewardedAdSkipped(const std::string& network,
                                                      const std::string& placement) {
  Log("ShowReward  ad has been Skipped. " + network + " location:" + placement);
  AdOver(false);
}

// Only an ad handed to the module is timed, not the readiness waits. Real time is used, so a
// paused game clock does not delay it: with the default 300 s, an ad shown at 100 s is given up in
// the first update at 400 s or later.
void TovuAdController::Update() {
  // An ad the module never reports as over would keep every later request refused.
  if (!adOnScreen_ || engine::Time::RealtimeSinceStartup() - adShownAt_ < showTimeoutSeconds)
    return;
  TovuLog::LogError(kAdControllerTag, "The ads module reported no close or skip within " +
                                          std::to_string(static_cast<int>(showTimeoutSeconds)) +
                                          " s: the ad is given up and its callback told false");
  AdOver(false);
}

void TovuAdController::Log(std::string_view message) { TovuLog::Log(kAdControllerTag, message); }

}  // namespace tovu
