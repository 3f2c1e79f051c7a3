#pragma once
// The daily rewards: one reward a day from a fixed sequence of numbered days, taken in order.
// The module keeps the position in the sequence and the time of the last reward in the store,
// decides whether a reward may be taken now, grants it through the reward assets and tells the
// components that show the days and the countdown.
//
// A new day is a later local calendar date than the last reward's (so a reward taken on the
// 31st unlocks on the 1st). A last reward stamped in the future (the clock was set back) counts
// as taken now, so it neither unlocks a reward nor shows more than a day to wait. After the
// last day of the sequence the next day starts it again at day 1 with every day's flag cleared.
#include <chrono>
#include <string_view>
#include <vector>

#include "core/TovuSingleton.hpp"
#include "engine/Ref.hpp"
#include "engine/WallClock.hpp"
#include "monetisation/TovuDailyRewardsSettingsSo.hpp"

namespace tovu {

class TovuDailyRewardInvolved;
class TovuDailyRewardsInvolved;

class TovuDailyRewards : public TovuSingleton<TovuDailyRewards> {
 public:
  static constexpr std::string_view SystemName = "TovuDailyRewards";
  static constexpr std::string_view RewardDayKey = "tovu.daily_rewards.reward_day";
  static constexpr std::string_view LastRewardKey = "tovu.daily_rewards.last_reward";

  // Start-up: logs; the loader's in-game systems list runs Initialize (composition root).
  static void SubsystemRegistration();
  // The loader's entry: makes the module under the singleton root.
  static void Initialize();

  // Reads the stored position and time, restarts a finished sequence once a new day has come,
  // and works out which day can be taken (at creation, on every resume and when the window
  // opens).
  void LoadRewardsState();
  // A reward may be taken now: none taken in this cycle yet, or a new day since the last one.
  bool HasRewards() const;
  bool AllRewardsReceived() const { return _lastRewardedDay >= _rewardsCount; }
  // Counter 0 and time now, in memory only (stored with the next reward).
  void ResetRewards();
  // When the next reward unlocks: the local midnight after the last reward.
  engine::WallClock::TimePoint NextRewardTime() const;
  // The wait until then; negative once it has come.
  std::chrono::system_clock::duration TimeToNextReward() const;
  // Takes the day's reward when it is the next one and a reward may be taken now. A day whose
  // reward cannot be paid stays the next one.
  void GiveReward(int day);
  // Tells every registered whole-module component, in registration order.
  void OnChanged();

  void Register(TovuDailyRewardInvolved& involved);
  void UnRegister(TovuDailyRewardInvolved& involved);
  void Register(TovuDailyRewardsInvolved& involved);
  void UnRegister(TovuDailyRewardsInvolved& involved);

  static void Log(std::string_view message);
  static void LogError(std::string_view message);

  int LastRewardedDay() const { return _lastRewardedDay; }
  engine::WallClock::TimePoint LastRewardDateTime() const { return _lastRewardDateTime; }
  int RewardsCount() const { return _rewardsCount; }
  // Null when the settings asset is missing (the module then offers nothing).
  TovuDailyRewardsSettingsSo* Settings() const { return _settingsSo; }

  void Awake() override;
  void OnApplicationPause(bool paused) override;

 private:
  // The last reward's time as the rules see it: never later than now.
  engine::WallClock::TimePoint SeenLast(engine::WallClock::TimePoint now) const;
  // The stored time of the last reward; false (after an error naming the key) when the stored
  // value is no date and time.
  bool ReadLastRewardTime(engine::WallClock::TimePoint now);
  // The sequence starts again at day 1 with every day's flag cleared (stored).
  void RestartCycle();

  TovuDailyRewardsSettingsSo* _settingsSo = nullptr;
  std::vector<engine::Ref<TovuDailyRewardsInvolved>> _involveds;
  engine::WallClock::TimePoint _lastRewardDateTime{};
  int _lastRewardedDay = 0;
  int _rewardsCount = 0;
};

}  // namespace tovu
