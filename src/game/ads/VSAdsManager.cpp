#include "game/ads/VSAdsManager.hpp"

#include <memory>
#include <utility>

#include "engine/Engine.hpp"
#include "engine/KeyValueStore.hpp"
#include "engine/Log.hpp"
#include "engine/Time.hpp"
#include "engine/Waits.hpp"
#include "game/gameplay/ZRGameManager.hpp"
#include "monetisation/TovuAdController.hpp"
#include "services/ads/IAdsService.hpp"

namespace vs {

void VSAdsManager::Awake() {
  if (!Instance) {
    Instance = this;
    return;
  }
  if (Instance.Get() == this) return;
  engine::Log::Info("Instance already exists, destroying object!");
  engine::Destroy(*this);  // the component only; its object stays
}

void VSAdsManager::OnDestroy() {
  // A duplicate being destroyed must not clear the reference to the instance that stays.
  if (Instance.Get() == this) Instance = nullptr;
}

void VSAdsManager::Start() {
  if (auto* ads = services::IAdsService::Current()) {
    ads->GrantDataPrivacyConsent();
    (void)ads->DataPrivacyConsent();
  }
  // This is one more session: the first one shows no interstitials.
  if (auto* store = engine::Engine::CurrentStore()) {
    const int sessions = store->LoadInt(SessionsKey, 0);
    // A stored 0 means this is the first session and 1 is saved; the next start reads 1 and saves
    // 2. Negative values are treated like 0.
    firstSession_ = sessions < 1;
    if (!store->SaveInt(SessionsKey, sessions < 1 ? 1 : sessions + 1))
      engine::Log::Warning(std::string("The session count under \"") + SessionsKey +
                           "\" was not saved");
  }
}

void VSAdsManager::OnEnable() {
  auto* ads = services::IAdsService::Current();
  if (!ads) return;
  using Handler = engine::Delegate<void(const std::string&, const std::string&)>;
  // One handler serves all three events, so a skipped rewarded ad restarts the waiting time just
  // as a completed one does.
  auto ended = Handler::Bind<&VSAdsManager::AdEnded>(this);
  interstitialEnded_ = ads->interstitialCompleted.Subscribe(ended);
  rewardedCompleted_ = ads->rewardedCompleted.Subscribe(ended);
  rewardedSkipped_ = ads->rewardedSkipped.Subscribe(ended);
}

void VSAdsManager::OnDisable() {
  interstitialEnded_.Reset();
  rewardedCompleted_.Reset();
  rewardedSkipped_.Reset();
}

void VSAdsManager::AdEnded(const std::string& /*network*/, const std::string& /*placement*/) {
  lastAdEndedAt_ = engine::Time::RealtimeSinceStartup();
}

// This path asks no pacing rule and leaves the level counter alone.
void VSAdsManager::ShowAdsInterstitial() { StartRoutine(ShowAds()); }

engine::Routine VSAdsManager::ShowAds() {
  if (PanelLoaded) PanelLoaded->SetActive(true);
  // Waiting a frame gives the panel a chance to appear before the ad is requested.
  co_await engine::wait::NextFrame();
  engine::Log::Info("Ads loaded!");
  if (PanelLoaded) PanelLoaded->SetActive(false);
  if (auto* ads = services::IAdsService::Current()) ads->ShowInterstitial();
  co_await engine::wait::NextFrame();
}

VSAdPacing::Situation VSAdsManager::Situation() const {
  VSAdPacing::Situation s;
  s.firstSession = firstSession_;
  s.levelsSinceInterstitial = levelsSinceInterstitial_;
  // A negative time means no ad has ended yet, and the default infinity then stands.
  if (lastAdEndedAt_ >= 0)
    s.secondsSinceLastAd = engine::Time::RealtimeSinceStartup() - lastAdEndedAt_;
  if (auto* ads = tovu::TovuAdController::ExistingInstance())
    s.removeAdsOwned = ads->AdvertisingPurchased();
  // With no game manager the state stays Null, which the pacing rules refuse.
  if (auto* manager = ZRGameManager::ExistingInstance()) {
    s.levelsWon = manager->Level();
    s.state = manager->CurrentGameplayState();
  }
  return s;
}

void VSAdsManager::ShowBetweenLevels(std::function<void()> then) {
  // Counted before the check and even when no ad follows, so with a spacing of 3 the third result
  // since the last interstitial can already qualify.
  ++levelsSinceInterstitial_;
  auto* controller = tovu::TovuAdController::ExistingInstance();
  if (showing_ || !controller || controller->showAdStarted ||
      !VSAdPacing::InterstitialAllowed(Situation())) {
    if (then) then();
    return;
  }
  StartRoutine(ShowBetweenLevelsRoutine(std::move(then)));
}

engine::Routine VSAdsManager::ShowBetweenLevelsRoutine(std::function<void()> then) {
  showing_ = true;
  if (PanelLoaded) PanelLoaded->SetActive(true);
  co_await engine::wait::NextFrame();
  // The callback may come twice (a late close after the controller gave up): go on once.
  auto once = std::make_shared<bool>(false);
  // The callback may arrive after this component is gone; the reference is then empty, and only
  // the continuation runs.
  engine::Ref<VSAdsManager> self(this);
  auto goOn = [self, once, then = std::move(then)](bool shown) {
    if (*once) return;
    *once = true;
    if (self) {
      self->showing_ = false;
      if (self->PanelLoaded) self->PanelLoaded->SetActive(false);
      // Only an ad that was shown restarts the spacing, so after a failed attempt the next level
      // result can try again.
      if (shown) self->levelsSinceInterstitial_ = 0;
    }
    // Runs last, when the panel is down and showing_ is cleared, so the continuation may itself
    // ask for another ad.
    if (then) then();
  };
  // Looked up again because the controller may have gone during the frame of waiting.
  auto* controller = tovu::TovuAdController::ExistingInstance();
  if (!controller) {
    goOn(false);
    co_return;
  }
  // The panel stays up through the readiness waits; the ad card covers it once shown.
  controller->ShowInterstitialAd(goOn).Forget();
}

}  // namespace vs
