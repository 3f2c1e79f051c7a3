// The daily-rewards module on a settings asset built here: what a fresh install offers, taking a
// day, the order, the calendar-day rule at month and year ends, the clock set back, the second
// week, a damaged time stamp, a restart and the registration of the day components.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/KeyValueStore.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "engine/SceneObject.hpp"
#include "engine/WallClock.hpp"
#include "monetisation/TovuDailyRewardInvolved.hpp"
#include "monetisation/TovuDailyRewards.hpp"
#include "monetisation/TovuDailyRewardsSettingsSo.hpp"
#include "support/TestWorld.hpp"

namespace daily_rewards_test {

using namespace engine;
using namespace std::chrono_literals;
using testing_support::TestWorld;
using tovu::TovuDailyRewards;

// A reward that counts its grants and refuses a second one, as the game's kinds do.
class CountingReward : public tovu::TovuDailyRewardSo {
 public:
  int grants = 0;
  void GetReward() override {
    // A repeated grant leaves the count alone, so a test can read 1 as "granted once" even if the
    // module asks again.
    if (Received()) return;
    ++grants;
    TovuDailyRewardSo::GetReward();
  }
};

// Shows one day; counts what the module told it.
class DayView : public tovu::TovuDailyRewardInvolved {
 public:
  int refreshes = 0;
  int clears = 0;
  void OnUpdateUi() override { ++refreshes; }
  void Clear() override { ++clears; }
};

// A reward whose payer may be missing (no gameplay manager, no buff manager): it says so and
// stays unreceived.
class PayerReward : public tovu::TovuDailyRewardSo {
 public:
  bool payerThere = false;
  void GetReward() override {
    if (payerThere) TovuDailyRewardSo::GetReward();
  }
};

// The process's local zone for a while (the wall clock reads the C library's).
class ProcessZone {
 public:
  explicit ProcessZone(const char* zone) {
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ProcessZone() {
    if (saved_.empty())
      unsetenv("TZ");
    else
      setenv("TZ", saved_.c_str(), 1);
    tzset();
  }
  ProcessZone(const ProcessZone&) = delete;
  ProcessZone& operator=(const ProcessZone&) = delete;

 private:
  std::string saved_;
};

class DailyRewardsTest : public ::testing::Test {
 protected:
  // Days 1 to `days`, one reward each, plus the extra days given (a second reward on a day).
  void Author(int days, const std::vector<int>& extraDays = {}) {
    // The settings asset owns the rewards and Resources keeps the asset; the fixture's list only
    // points into it. That list is emptied first because its old pointers belong to the asset
    // about to be replaced.
    auto so = std::make_shared<tovu::TovuDailyRewardsSettingsSo>();
    rewards.clear();
    auto add = [&](int day) {
      auto reward = std::make_unique<CountingReward>();
      reward->day = day;
      // The plain pointer has to be taken before the move on the next line, which leaves `reward`
      // empty.
      rewards.push_back(reward.get());
      so->rewards.push_back(std::move(reward));
    };
    for (int day = 1; day <= days; ++day) add(day);
    // Extra days go to the end, so an index is not always the day less one: Author(3, {2}) puts
    // days 1 to 3 at 0 to 2 and the second reward of day 2 at index 3.
    for (int day : extraDays) add(day);
    Resources::Put(tovu::TovuDailyRewardsSettingsSo::AssetName, so);
  }
  ~DailyRewardsTest() override {
    // Resources is static, so the asset would still be there for the next test if it were not
    // taken out.
    Resources::Put(tovu::TovuDailyRewardsSettingsSo::AssetName, nullptr);
  }

  // Settings, clock and stored values must be prepared before this call, because the module reads
  // them as it is made.
  TovuDailyRewards& Module() {
    world.OpenEmptyScene();
    TovuDailyRewards::InstantiateSingleton(false);
    return *TovuDailyRewards::Instance();
  }
  // The module gone and made again on the same store: the game started anew.
  // The calendar time stands still across the frame the old module needs to go.
  TovuDailyRewards& Restart() {
    const auto now = WallClock::Now();
    // The step lets the old instance go before a new one is made. The reward objects live in the
    // asset and not in the module, so their grant counts run on across a restart.
    Destroy(TovuDailyRewards::Instance()->Owner());
    world.Step();
    WallClock::Set(now);
    TovuDailyRewards::InstantiateSingleton(false);
    return *TovuDailyRewards::Instance();
  }
  int Grants(int index) const { return rewards.at(static_cast<std::size_t>(index))->grants; }
  std::string Countdown(const TovuDailyRewards& m) const {
    // Fractions of a second are cut off and the hours do not wrap, so a full day reads 24:00:00
    // and not 00:00:00.
    const long long s =
        std::chrono::duration_cast<std::chrono::seconds>(m.TimeToNextReward()).count();
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    return text;
  }

  TestWorld world;
  std::vector<CountingReward*> rewards;
};

TEST_F(DailyRewardsTest, AFreshInstallOffersDayOneAndTakingItStoresTheDayAndTheTimeAndGrantsOnce) {
  Author(3);
  const auto start = WallClock::FromLocal(2026, 6, 10, 14, 30, 0);
  WallClock::Set(start);
  auto& m = Module();
  EXPECT_TRUE(m.HasRewards());
  EXPECT_TRUE(rewards[0]->CanReceive);
  EXPECT_FALSE(rewards[1]->CanReceive);

  m.GiveReward(1);
  EXPECT_EQ(Grants(0), 1);
  EXPECT_TRUE(rewards[0]->Received());
  EXPECT_EQ(world.Store().LoadInt(TovuDailyRewards::RewardDayKey, -1), 1);
  EXPECT_EQ(world.Store().LoadDateTime(TovuDailyRewards::LastRewardKey, {}), start);
  EXPECT_TRUE(world.Store().LoadBool(tovu::TovuDailyRewardSo::ReceivedKey(1), false));
  EXPECT_FALSE(m.HasRewards());

  world.StepSeconds(1);
  EXPECT_EQ(Countdown(m), "09:29:59") << "to midnight, when day 2 unlocks";
  // Later the same day nothing more is granted, and asking is no error.
  m.GiveReward(1);
  m.GiveReward(2);
  EXPECT_EQ(Grants(0), 1);
  EXPECT_EQ(Grants(1), 0);
  EXPECT_EQ(world.LogCapture().Count(LogLevel::Error), 0);
}

TEST_F(DailyRewardsTest, ADayOutOfOrderIsRefusedWithItsNumberAndTwoRewardsOfOneDayBothGrant) {
  Author(3, {2});
  WallClock::Set(WallClock::FromLocal(2026, 6, 10, 9, 0, 0));
  auto& m = Module();
  m.GiveReward(1);
  WallClock::Advance(24h);
  // The clock has moved on by a day; loading the state again makes the module work out what is due
  // now.
  m.LoadRewardsState();
  m.GiveReward(3);
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Error, "Reward not available 3!"));
  // A refusal changes nothing: the position stays at day 1, and day 2 can still be taken below.
  EXPECT_EQ(m.LastRewardedDay(), 1);
  EXPECT_EQ(Grants(2), 0);

  // One call grants both rewards of day 2, at index 1 and index 3, and moves the position on by a
  // single day.
  m.GiveReward(2);
  EXPECT_EQ(Grants(1), 1);
  EXPECT_EQ(Grants(3), 1) << "the second reward of day 2";
  EXPECT_EQ(m.LastRewardedDay(), 2);
}

// Taken at `taken`, looked at `now`: a new day is a later local calendar date.
TEST_F(DailyRewardsTest, ANewDayIsALaterCalendarDateAndAStampInTheFutureCountsAsTakenNow) {
  struct Case {
    const char* name;
    WallClock::TimePoint taken;
    WallClock::TimePoint now;
    bool newDay;
  };
  const Case cases[] = {
      {"31st to the 1st", WallClock::FromLocal(2026, 1, 31, 20),
       WallClock::FromLocal(2026, 2, 1, 8), true},
      {"30 April to 1 May", WallClock::FromLocal(2026, 4, 30, 12),
       WallClock::FromLocal(2026, 5, 1, 0, 0, 1), true},
      {"New Year's Eve to New Year", WallClock::FromLocal(2026, 12, 31, 23, 59),
       WallClock::FromLocal(2027, 1, 1, 0, 1), true},
      {"a month later, same day of month", WallClock::FromLocal(2026, 3, 15, 10),
       WallClock::FromLocal(2026, 4, 15, 9), true},
      {"later the same day", WallClock::FromLocal(2026, 3, 15, 0, 5),
       WallClock::FromLocal(2026, 3, 15, 23, 59), false},
      {"clock set back a week", WallClock::FromLocal(2026, 3, 15, 10),
       WallClock::FromLocal(2026, 3, 8, 10), false},
  };
  Author(7);
  Module();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.Store().SaveInt(TovuDailyRewards::RewardDayKey, 2);
    world.Store().SaveDateTime(TovuDailyRewards::LastRewardKey, c.taken);
    WallClock::Set(c.now);
    auto& m = Restart();
    EXPECT_EQ(m.HasRewards(), c.newDay);
    EXPECT_EQ(rewards[2]->CanReceive, c.newDay);
    EXPECT_LE(m.TimeToNextReward(), std::chrono::system_clock::duration(24h));
    if (c.now < c.taken) {
      EXPECT_EQ(Countdown(m), "14:00:00") << "to the midnight after the correction";
      EXPECT_EQ(world.Store().LoadDateTime(TovuDailyRewards::LastRewardKey, {}), c.now)
          << "kept as taken now";
      WallClock::Advance(1h);
      EXPECT_FALSE(m.HasRewards()) << "still the same day as the correction";
    }
  }
}

// The countdown ends the moment the next reward unlocks: at the local midnight after the last
// one, wherever in the day it was taken and whatever the clocks do that night.
TEST_F(DailyRewardsTest, TheCountdownRunsToTheMidnightThatUnlocksTheNextDay) {
  struct Case {
    const char* zone;
    WallClock::TimePoint (*taken)();
    const char* countdown;
  };
  const Case cases[] = {
      {"Europe/Berlin", [] { return WallClock::FromLocal(2026, 6, 10, 23, 59, 30); }, "00:00:30"},
      {"Europe/Berlin", [] { return WallClock::FromLocal(2026, 6, 10, 0, 0, 1); }, "23:59:59"},
      {"Europe/Berlin", [] { return WallClock::FromLocal(2026, 1, 31, 20); }, "04:00:00"},
      // The night the clocks go forward (02:00) and back (03:00): an hour less, an hour more.
      {"Europe/Berlin", [] { return WallClock::FromLocal(2026, 3, 28, 12); }, "12:00:00"},
      {"Europe/Berlin", [] { return WallClock::FromLocal(2026, 3, 29, 0, 30); }, "22:30:00"},
      {"Europe/Berlin", [] { return WallClock::FromLocal(2026, 10, 25, 0, 30); }, "24:30:00"},
      // Santiago skips midnight itself: the new date begins at 01:00.
      {"America/Santiago", [] { return WallClock::FromLocal(2022, 9, 10, 12); }, "12:00:00"},
  };
  Author(3);
  Module();
  for (const Case& c : cases) {
    ProcessZone zone(c.zone);
    const WallClock::TimePoint taken = c.taken();
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(taken.time_since_epoch().count()));
    world.Store().SaveInt(TovuDailyRewards::RewardDayKey, 1);
    world.Store().SaveDateTime(TovuDailyRewards::LastRewardKey, taken);
    WallClock::Set(taken);
    auto& m = Restart();
    EXPECT_EQ(Countdown(m), c.countdown);
    WallClock::Advance(std::chrono::duration_cast<std::chrono::seconds>(m.TimeToNextReward()) - 1s);
    EXPECT_FALSE(m.HasRewards()) << "a second before the end";
    WallClock::Advance(1s);
    EXPECT_TRUE(m.HasRewards()) << "at the end";
  }
}

// A day whose coins or buff cannot be paid is not used up: it stays the next day, nothing of it
// is stored, and it pays once the payer is there.
TEST_F(DailyRewardsTest, ARewardThatCannotBePaidKeepsItsDay) {
  auto so = std::make_shared<tovu::TovuDailyRewardsSettingsSo>();
  auto reward = std::make_unique<PayerReward>();
  PayerReward* payer = reward.get();
  so->rewards.push_back(std::move(reward));
  Resources::Put(tovu::TovuDailyRewardsSettingsSo::AssetName, so);
  WallClock::Set(WallClock::FromLocal(2026, 6, 10, 9));
  auto& m = Module();
  m.GiveReward(1);
  EXPECT_EQ(m.LastRewardedDay(), 0);
  EXPECT_TRUE(m.HasRewards());
  EXPECT_FALSE(world.Store().HasKey(TovuDailyRewards::RewardDayKey));
  EXPECT_FALSE(world.Store().HasKey(TovuDailyRewards::LastRewardKey));
  EXPECT_TRUE(Restart().HasRewards()) << "still open after a restart";

  payer->payerThere = true;
  TovuDailyRewards::Instance()->GiveReward(1);
  EXPECT_TRUE(payer->Received());
  EXPECT_EQ(TovuDailyRewards::Instance()->LastRewardedDay(), 1);
  EXPECT_EQ(world.Store().LoadInt(TovuDailyRewards::RewardDayKey, 0), 1);
}

TEST_F(DailyRewardsTest, TheSecondWeekStartsAtDayOneWithTheFlagsClearedAndGrantsAgain) {
  Author(2);
  WallClock::Set(WallClock::FromLocal(2026, 8, 1, 10));
  auto& m = Module();
  m.GiveReward(1);
  WallClock::Advance(24h);
  m.LoadRewardsState();
  m.GiveReward(2);
  EXPECT_TRUE(m.AllRewardsReceived());

  // The last day's reward was taken today, so the calendar may only begin again on the following
  // date.
  WallClock::Advance(24h);
  auto& again = Restart();
  EXPECT_EQ(again.LastRewardedDay(), 0);
  EXPECT_TRUE(rewards[0]->CanReceive);
  EXPECT_FALSE(rewards[0]->Received());
  // The default is true on purpose: a false result can only come from a stored value, so the flag
  // must have been written as false and not merely removed.
  EXPECT_FALSE(world.Store().LoadBool(tovu::TovuDailyRewardSo::ReceivedKey(2), true));
  again.GiveReward(1);
  // The second grant also shows that the received flag was really cleared, since CountingReward
  // refuses while it is set.
  EXPECT_EQ(Grants(0), 2) << "day 1 of the second week";
  EXPECT_EQ(world.Store().LoadInt(TovuDailyRewards::RewardDayKey, -1), 1);
}

TEST_F(DailyRewardsTest, AStoredTimeThatIsNoDateIsAnErrorNamingTheKeyAndDayOneIsOffered) {
  Author(3);
  world.Store().SaveInt(TovuDailyRewards::RewardDayKey, 2);
  // A flag left over from earlier. If the module kept it after failing to read the time, day 1
  // would count as received and the grant below would not happen.
  world.Store().SaveBool(tovu::TovuDailyRewardSo::ReceivedKey(1), true);
  world.Store().SaveString(TovuDailyRewards::LastRewardKey, "yesterday, roughly");
  auto& m = Module();
  bool named = false;
  // Both parts have to stand in the same line, so two unrelated errors cannot pass for the
  // expected one.
  for (const std::string& line : world.LogCapture().Texts(LogLevel::Error))
    named = named || (line.find("[TovuDailyRewards]") != std::string::npos &&
                      line.find("\"tovu.daily_rewards.last_reward\"") != std::string::npos);
  EXPECT_TRUE(named);
  EXPECT_TRUE(m.HasRewards());
  EXPECT_TRUE(rewards[0]->CanReceive);
  m.GiveReward(1);
  EXPECT_EQ(Grants(0), 1);
  // The store keeps microseconds, while the time in memory can be finer, so it is rounded down
  // before the comparison.
  EXPECT_EQ(world.Store().LoadDateTime(TovuDailyRewards::LastRewardKey, {}),
            std::chrono::floor<std::chrono::microseconds>(m.LastRewardDateTime()))
      << "the next reward writes a good time stamp";
}

TEST_F(DailyRewardsTest, ARestartBetweenDaysKeepsThePositionTheTimeAndTheFlags) {
  Author(3);
  WallClock::Set(WallClock::FromLocal(2026, 2, 27, 18));
  auto& m = Module();
  m.GiveReward(1);
  const auto taken = m.LastRewardDateTime();
  WallClock::Advance(3h);
  auto& later = Restart();
  EXPECT_EQ(later.LastRewardedDay(), 1);
  EXPECT_EQ(later.LastRewardDateTime(), taken);
  EXPECT_TRUE(rewards[0]->Received());
  EXPECT_FALSE(later.HasRewards());
  EXPECT_EQ(Countdown(later), "03:00:00");

  WallClock::Advance(12h);
  auto& tomorrow = Restart();
  EXPECT_TRUE(tomorrow.HasRewards());
  EXPECT_TRUE(rewards[1]->CanReceive);
}

TEST_F(DailyRewardsTest, WithoutItsSettingsAssetTheModuleSaysSoAndOffersNothingThatBreaks) {
  Resources::Put(tovu::TovuDailyRewardsSettingsSo::AssetName, nullptr);
  const auto shipped = Resources::Root();
  // Taking the asset out is not enough, as it could be loaded from a file again. The root is
  // pointed at a folder without assets while the module is made and put back right after, because
  // it is static.
  Resources::SetRoot(world.DataDir());  // no asset files here
  auto& m = Module();
  Resources::SetRoot(shipped);
  EXPECT_TRUE(world.LogCapture().ContainsAt(
      LogLevel::Error, "[TovuDailyRewards] VSGameSettings Not Loaded == null"));
  // With no settings loaded this call has nothing to give; what counts is that the module survives
  // it and reports no rewards.
  m.GiveReward(1);
  EXPECT_EQ(m.RewardsCount(), 0);
}

TEST_F(DailyRewardsTest, ADayComponentRegistersOnceTheModuleExistsUnlessDisabledMeanwhile) {
  Author(2);
  world.OpenEmptyScene();
  auto* early = CreateObject("early").AddComponent<DayView>();
  early->day = 2;
  auto& quitter = CreateObject("quitter");
  auto* gone = quitter.AddComponent<DayView>();
  // Three frames pass with no module to register with. One component goes on waiting; the other is
  // switched off before the module appears and must stay unregistered.
  world.Step(3);
  quitter.SetActive(false);
  TovuDailyRewards::InstantiateSingleton(false);
  world.Step(3);
  EXPECT_TRUE(early->Initialized());
  // The component names day 2 and is given the reward at index 1.
  EXPECT_EQ(early->RewardSo(), rewards[1]);
  EXPECT_EQ(early->clears, 1);
  // Only a lower bound, because the number of refreshes in these frames is not part of the rule.
  // Clear, in contrast, must have come exactly once.
  EXPECT_GE(early->refreshes, 1);
  EXPECT_FALSE(gone->Initialized());
  EXPECT_EQ(gone->RewardSo(), nullptr);

  // Granted while registered: the component hears it.
  const int before = early->refreshes;
  // Day 1 has to be given first, and a day has to pass, or the module would not grant day 2, the
  // day this component shows.
  TovuDailyRewards::Instance()->GiveReward(1);
  WallClock::Advance(24h);
  TovuDailyRewards::Instance()->LoadRewardsState();
  TovuDailyRewards::Instance()->GiveReward(2);
  EXPECT_GT(early->refreshes, before);
}

}  // namespace daily_rewards_test
