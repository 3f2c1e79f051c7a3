/*
 * Runs the ad controller against a scripted ads module whose readiness and outcomes the tests
 * decide. A show request looks for a ready ad, waits and looks again if there is none, shows it,
 * and answers through a callback once the module reports an outcome or the time limit passes. The
 * scripted module has to be installed before the controller starts. Other tests cover the purchase
 * that removes ads: how it is stored, applied again after a restart and reflected by buttons in
 * the scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/KeyValueStore.hpp"
#include "engine/Log.hpp"
#include "engine/SceneObject.hpp"
#include "engine/Time.hpp"
#include "monetisation/TovuAdController.hpp"
#include "monetisation/TovuAdShowHideButtonController.hpp"
#include "services/ads/ScriptedAds.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using services::ScriptedAds;
using testing_support::TestWorld;
using tovu::TovuAdController;

namespace {

class TovuAdControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetVerbose(true);
    world.OpenEmptyScene();
    ads = std::make_shared<ScriptedAds>();
    services::IAdsService::Install(ads);
    Start();
  }
  // The verbose setting is static and would otherwise carry over into the tests that follow.
  void TearDown() override { Log::SetVerbose(false); }

  void Start() {
    TovuAdController::StartAd();
    // The start is spread over frames, with consent granted a frame after the module is
    // initialised, so two steps are run before the tests look at either.
    world.Step(2);
    controller = TovuAdController::Instance();
  }
  // A new run on the same store: the controller goes and a fresh one loads what was kept.
  void Restart() {
    // The old controller is given a frame to go before a new one is started, so that the two do
    // not overlap.
    Engine::Get().Destroy(controller->Owner());
    world.Step(1);
    // The store is opened again from its file, so only what was really written can be found. The
    // new ads object starts with its counters and flags fresh; a removal seen on it afterwards
    // must have been applied by the new controller.
    world.Engine().SetStore(KeyValueStore::Open(world.DataDir() / "store.db"));
    ads = std::make_shared<ScriptedAds>();
    services::IAdsService::Install(ads);
    Start();
  }
  // Real-time seconds at which a log line containing `text` appeared, stepping one frame at a
  // time for `seconds`.
  std::vector<double> TimesOf(const std::string& text, double seconds) {
    std::vector<double> times;
    // Starts at 0 and not at the present number of lines, so matches logged before the call are
    // counted too and get the time of the first step. After that, each step adds one time for each
    // new match.
    int seen = 0;
    const double until = Time::RealtimeSinceStartup() + seconds;
    while (Time::RealtimeSinceStartup() < until) {
      world.Step(1);
      int count = 0;
      for (const auto& line : world.LogCapture().Lines())
        if (line.text.find(text) != std::string::npos) ++count;
      for (; seen < count; ++seen) times.push_back(Time::RealtimeSinceStartup());
    }
    return times;
  }

  TestWorld world;
  std::shared_ptr<ScriptedAds> ads;
  TovuAdController* controller = nullptr;
};

TEST_F(TovuAdControllerTest, StartsTheModuleThenGrantsConsentAFrameLater) {
  EXPECT_EQ(ads->adsInitializations, 1);
  EXPECT_EQ(ads->consentGrants, 1);
  EXPECT_TRUE(world.LogCapture().Contains("GrantDataPrivacyConsent"));
}

TEST_F(TovuAdControllerTest, BoughtRemovalSurvivesARestartStopsInterstitialsButNotRewarded) {
  // A banner is put up first so that the purchase has something to hide.
  ads->ShowBanner(services::BannerPosition::Bottom);
  ASSERT_TRUE(controller->BuyRemoveAds());
  EXPECT_TRUE(world.Store().LoadBool("BuyRemoveAds", false));
  EXPECT_TRUE(ads->removed);
  EXPECT_FALSE(ads->bannerShown);

  Restart();
  EXPECT_TRUE(controller->AdvertisingPurchased());
  EXPECT_TRUE(ads->removed) << "each start applies the removal to the module again";
  EXPECT_TRUE(world.LogCapture().Contains("BuyRemoveAds true"));

  // An empty optional means the callback has not run, which a plain bool could not tell from an
  // answer of false.
  std::optional<bool> interstitial;
  controller->ShowInterstitialAd([&](bool r) { interstitial = r; }).Forget();
  // With ads removed the request answers true at once, without a frame passing and without showing
  // anything, so a caller carries on as if the ad had been closed.
  EXPECT_EQ(interstitial, true);
  EXPECT_EQ(ads->interstitialsShown, 0);
  EXPECT_FALSE(controller->showAdStarted);

  std::optional<bool> rewarded;
  controller->ShowReward([&](bool r) { rewarded = r; }).Forget();
  EXPECT_EQ(ads->rewardedShown, 1);
  // A rewarded ad is still shown after the purchase, and its answer comes only when the module
  // reports the ad as completed.
  ads->Finish(ScriptedAds::Outcome::RewardedCompleted);
  EXPECT_EQ(rewarded, true);
}

TEST_F(TovuAdControllerTest, ModuleRemovalWithoutTheGamesKeyIsReset) {
  // The module claims a removal the game's store knows nothing about. The stored key decides, so
  // loading must take the module's flag back.
  ads->removed = true;
  controller->LoadPurchase();
  EXPECT_FALSE(ads->removed);
  EXPECT_EQ(ads->removalResets, 1);
}

TEST_F(TovuAdControllerTest, NoAdReadyWaitsFourTimesASecondApartThenGivesUp) {
  ads->interstitialReadyAt = ScriptedAds::Never;
  std::optional<bool> result;
  const double asked = Time::RealtimeSinceStartup();
  controller->ShowInterstitialAd([&](bool r) { result = r; }).Forget();
  // The first look is inside the call; the next three come a second of real time apart.
  ASSERT_TRUE(world.LogCapture().Contains("Ad not prepared. Wait"));
  // Five seconds outlast all the waiting, so the list also shows that no fifth check follows.
  const auto later = TimesOf("Ad not prepared. Wait", 5);
  int all = 0;
  for (const auto& line : world.LogCapture().Lines())
    if (line.text.find("Ad not prepared. Wait") != std::string::npos) ++all;
  EXPECT_EQ(all, 4);
  ASSERT_EQ(later.size(), 4u) << "TimesOf counts the line logged in the call at the first step";
  // The first time is that of the first step after the call and is skipped. The others should lie
  // 1, 2 and 3 seconds after the request; the tolerance leaves room for the length of a frame.
  for (std::size_t i = 1; i < later.size(); ++i)
    EXPECT_NEAR(later[i] - asked, static_cast<double>(i), 0.05);
  EXPECT_TRUE(world.LogCapture().Contains("Ad not loaded"));
  EXPECT_EQ(result, false);
  EXPECT_FALSE(controller->showAdStarted);
  EXPECT_EQ(ads->interstitialsShown, 0);
}

TEST_F(TovuAdControllerTest, RewardedReadyAfterTwoAndAHalfSecondsShowsAtTheFourthCheck) {
  const double asked = Time::RealtimeSinceStartup();
  // Checks come at 0, 1, 2 and 3 seconds. The ad becomes ready at 2.5, between two of them, so it
  // is shown at 3.0 after three logged waits.
  ads->rewardedReadyAt = asked + 2.5;
  controller->ShowReward([](bool) {}).Forget();
  double shownAt = -1;
  while (Time::RealtimeSinceStartup() < asked + 6 && shownAt < 0) {
    world.Step(1);
    if (ads->rewardedShown == 1) shownAt = Time::RealtimeSinceStartup();
  }
  EXPECT_NEAR(shownAt - asked, 3.0, 0.05);
  int waits = 0;
  for (const auto& line : world.LogCapture().Lines())
    if (line.text.find("ShowReward Ad not prepared. Wait") != std::string::npos) ++waits;
  EXPECT_EQ(waits, 3);
  // No outcome has been reported yet, so the controller still counts the ad as running.
  EXPECT_TRUE(controller->showAdStarted);
}

TEST_F(TovuAdControllerTest, ASecondRequestWhileAnAdIsOnScreenNeverCallsItsCallback) {
  int firstCalls = 0, secondCalls = 0;
  controller->ShowReward([&](bool) { ++firstCalls; }).Forget();
  // Both further requests are dropped while the first ad runs: no second ad is shown and their
  // callbacks are never stored, so the outcome goes to the first caller alone.
  controller->ShowReward([&](bool) { ++secondCalls; }).Forget();
  controller->ShowInterstitialAd([&](bool) { ++secondCalls; }).Forget();
  EXPECT_EQ(ads->rewardedShown, 1);
  ads->Finish(ScriptedAds::Outcome::RewardedSkipped);
  // Two more frames give a late second call the chance to show up before the counts are read.
  world.Step(2);
  EXPECT_EQ(firstCalls, 1);
  EXPECT_EQ(secondCalls, 0);
  EXPECT_TRUE(
      world.LogCapture().Contains("ShowReward  ad has been Skipped. scripted location:test"));
}

TEST_F(TovuAdControllerTest, OutcomesReachTheLastStoredCallbackEachTime) {
  std::vector<bool> results;
  controller->ShowInterstitialAd([&](bool r) { results.push_back(r); }).Forget();
  ads->Finish(ScriptedAds::Outcome::InterstitialClosed);
  // An event nobody asked for (a direct show) calls the stored callback again.
  ads->Finish(ScriptedAds::Outcome::RewardedSkipped);
  // The closed interstitial answers true and the skipped rewarded ad false. The stored callback is
  // not cleared after its first use, so whatever it captures must stay valid beyond the first
  // answer.
  EXPECT_EQ(results, (std::vector<bool>{true, false}));
  EXPECT_TRUE(
      world.LogCapture().Contains("Interstitial ad has been closed. scripted location:test"));
}

TEST_F(TovuAdControllerTest, AnAdTheModuleNeverEndsIsGivenUpWithFalse) {
  controller->showTimeoutSeconds = 10;
  std::vector<bool> results;
  controller->ShowInterstitialAd([&](bool r) { results.push_back(r); }).Forget();
  // After 9 of the 10 seconds nothing may have happened; two more take it past the limit. The flag
  // has to be cleared together with the false answer, or every later request would be dropped.
  world.StepSeconds(9);
  EXPECT_TRUE(results.empty());
  EXPECT_TRUE(controller->showAdStarted);
  world.StepSeconds(2);
  EXPECT_EQ(results, (std::vector<bool>{false}));
  EXPECT_FALSE(controller->showAdStarted);
  EXPECT_TRUE(world.LogCapture().Contains("reported no close or skip within 10 s"));
  // The next request goes through again.
  controller->ShowReward([](bool) {}).Forget();
  EXPECT_EQ(ads->rewardedShown, 1);
}

TEST_F(TovuAdControllerTest, ShowHideControllersFollowThePurchaseEitherWay) {
  SceneObject* badge = nullptr;
  SceneObject* offer = nullptr;
  // Before a purchase the offer stays visible and the badge is hidden. Both pointers are kept
  // because the objects are looked at again after the purchase.
  for (bool activeIfPurchased : {false, true}) {
    SceneObject& o = CreateObject(activeIfPurchased ? "badge" : "offer");
    (activeIfPurchased ? badge : offer) = &o;
    o.AddComponent<tovu::TovuAdShowHideButtonController>()->activeIfAdvertisingPurchased =
        activeIfPurchased;
    world.Step(2);
    EXPECT_EQ(o.ActiveSelf(), !activeIfPurchased) << activeIfPurchased;
  }
  SceneObject& buy = CreateObject("buy");
  buy.AddComponent<tovu::TovuAdBuyButtonController>();
  world.Step(2);
  EXPECT_TRUE(buy.ActiveSelf());
  controller->BuyRemoveAds();
  // The purchase is made with the objects already in place, so the offer has to react to the
  // change and not just to the state at its start.
  world.Step(1);
  EXPECT_FALSE(offer->ActiveSelf());
  EXPECT_FALSE(badge->ActiveSelf()) << "hidden before the purchase, it heard nothing since";
  SceneObject& later = CreateObject("later");
  later.AddComponent<tovu::TovuAdBuyButtonController>();
  world.Step(2);
  EXPECT_FALSE(later.ActiveSelf()) << "a buy button made after the purchase hides itself";
}

}  // namespace
