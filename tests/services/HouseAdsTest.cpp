#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/KeyValueStore.hpp"
#include "services/ads/HouseAds.hpp"
#include "support/TestWorld.hpp"

using services::HouseAds;
using testing_support::TestWorld;
using Showing = HouseAds::Showing;

namespace {

class HouseAdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ads.InitializeAds();
    auto note = [this](const char* what) {
      return [this, what](const std::string& network, const std::string& placement) {
        events.push_back(std::string(what) + " " + network + " " + placement);
      };
    };
    ads.interstitialCompleted += note("closed");
    ads.rewardedCompleted += note("completed");
    ads.rewardedSkipped += note("skipped");
  }
  TestWorld world;
  HouseAds ads{2.0};
  std::vector<std::string> events;
};

TEST_F(HouseAdsTest, AnAdLoadsTheSetTimeAfterThePreviousOneClosed) {
  EXPECT_FALSE(ads.IsInterstitialReady());
  world.StepSeconds(2.05);
  EXPECT_TRUE(ads.IsInterstitialReady());
  EXPECT_TRUE(ads.IsRewardedReady());
  ads.ShowInterstitial();
  EXPECT_FALSE(ads.IsRewardedReady()) << "one ad on screen at a time";
  world.StepSeconds(3.05);
  ads.Close();
  world.StepSeconds(1.5);
  EXPECT_FALSE(ads.IsRewardedReady());
  world.StepSeconds(0.6);
  EXPECT_TRUE(ads.IsRewardedReady());
}

TEST_F(HouseAdsTest, TheInterstitialCanBeClosedOnlyAfterThreeSeconds) {
  world.StepSeconds(2.05);
  ads.ShowInterstitial();
  world.StepSeconds(2.9);
  EXPECT_FALSE(ads.Screen().closeAvailable);
  ads.Close();
  EXPECT_EQ(ads.Screen().showing, Showing::Interstitial);
  world.StepSeconds(0.2);
  EXPECT_TRUE(ads.Screen().closeAvailable);
  ads.Close();
  EXPECT_EQ(ads.Screen().showing, Showing::None);
  EXPECT_EQ(events, (std::vector<std::string>{"closed house between_levels"}));
}

TEST_F(HouseAdsTest, TheRewardedAdCountsDownAndCompletesOrIsSkipped) {
  world.StepSeconds(2.05);
  ads.ShowRewarded();
  EXPECT_EQ(ads.Screen().countdown, 5);
  world.StepSeconds(2.5);
  EXPECT_EQ(ads.Screen().countdown, 3);
  ads.Tick();
  EXPECT_TRUE(events.empty());
  world.StepSeconds(2.6);
  ads.Tick();
  EXPECT_EQ(events, (std::vector<std::string>{"completed house rewarded"}));

  world.StepSeconds(2.1);
  ads.ShowRewarded();
  world.StepSeconds(1);
  ads.Skip();
  EXPECT_EQ(events.back(), "skipped house rewarded");
  EXPECT_EQ(ads.Screen().showing, Showing::None);
}

TEST_F(HouseAdsTest, TheRemovalFlagIsKeptAndStopsInterstitialsAndTheBanner) {
  ads.RemoveAds(false);
  EXPECT_TRUE(world.Store().LoadBool(HouseAds::RemovedKey, false));
  HouseAds again;
  again.InitializeAds();
  EXPECT_TRUE(again.IsAdsRemoved());
  world.StepSeconds(2.05);
  ads.ShowBanner(services::BannerPosition::Bottom);
  ads.ShowInterstitial();
  EXPECT_FALSE(ads.Screen().banner);
  EXPECT_EQ(ads.Screen().showing, Showing::None);
  ads.ShowRewarded();
  EXPECT_EQ(ads.Screen().showing, Showing::Rewarded) << "rewarded ads stay";
  ads.ResetRemoveAds();
  EXPECT_FALSE(world.Store().LoadBool(HouseAds::RemovedKey, true));
}

}  // namespace
