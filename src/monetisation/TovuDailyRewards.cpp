#include "monetisation/TovuDailyRewards.hpp"

#include <algorithm>
#include <string>

#include "core/TovuLog.hpp"
#include "engine/Engine.hpp"
#include "engine/KeyValueStore.hpp"
#include "engine/Resources.hpp"
#include "monetisation/TovuDailyRewardInvolved.hpp"
#include "monetisation/TovuDailyRewardsInvolved.hpp"

namespace tovu {

namespace {

using engine::WallClock;
using namespace std::chrono_literals;

// Stored times outside these years are damaged data, not a reward a player took (the clock's
// nanoseconds end in 2262).
constexpr int kFirstRewardYear = 1970;
constexpr int kLastRewardYear = 2199;

}  // namespace

void TovuDailyRewards::SubsystemRegistration() { Log("SubsystemRegistration"); }

void TovuDailyRewards::Initialize() { InstantiateSingleton(true); }

void TovuDailyRewards::Log(std::string_view message) { TovuLog::Log(SystemName, message); }

void TovuDailyRewards::LogError(std::string_view message) {
  TovuLog::LogError(SystemName, message);
}

void TovuDailyRewards::Awake() {
  TovuSingleton::Awake();
  _settingsSo =
      engine::Resources::Load<TovuDailyRewardsSettingsSo>(TovuDailyRewardsSettingsSo::AssetName);
  if (!_settingsSo)
    LogError("VSGameSettings Not Loaded == null");
  else
    for (auto& reward : _settingsSo->rewards) reward->LoadReceived();
  // Runs after the flags are loaded, since a restart resets only the rewards whose loaded flag is
  // set.
  LoadRewardsState();
}

void TovuDailyRewards::OnApplicationPause(bool paused) {
  if (!paused) LoadRewardsState();
}

bool TovuDailyRewards::ReadLastRewardTime(WallClock::TimePoint now) {
  auto* store = engine::Engine::CurrentStore();
  // The fallback for both early exits. A missing key is no error, so it returns true; an
  // unreadable value returns false and makes the caller restart the cycle.
  _lastRewardDateTime = now;
  if (!store || !store->HasKey(LastRewardKey)) return true;
  // Passed as the default for the load, so getting it back means that no time could be read.
  constexpr auto unread = WallClock::TimePoint::min();
  const WallClock::TimePoint stored = store->LoadDateTime(LastRewardKey, unread);
  bool readable = stored != unread;
  if (readable) {
    const int year = WallClock::LocalDate(stored).year;
    readable = year >= kFirstRewardYear && year <= kLastRewardYear;
  }
  if (!readable) {
    LogError("The stored time of the last reward (key \"" + std::string(LastRewardKey) +
             "\") is no date and time; the sequence starts again at day 1");
    return false;
  }
  _lastRewardDateTime = stored;
  return true;
}

void TovuDailyRewards::LoadRewardsState() {
  const WallClock::TimePoint now = WallClock::Now();
  auto* store = engine::Engine::CurrentStore();
  const bool timeReadable = ReadLastRewardTime(now);
  _lastRewardedDay = store ? store->LoadInt(RewardDayKey, 0) : 0;
  if (_lastRewardedDay < 0) {
    LogError("The stored day of the last reward (key \"" + std::string(RewardDayKey) + "\") is " +
             std::to_string(_lastRewardedDay) + "; the sequence starts again at day 1");
    _lastRewardedDay = 0;
  }
  _rewardsCount = _settingsSo ? static_cast<int>(_settingsSo->rewards.size()) : 0;

  if (!timeReadable) {
    RestartCycle();
  } else if (_lastRewardDateTime > now) {
    // The clock was set back: the last reward counts as taken now, and stays so.
    _lastRewardDateTime = now;
    // Saved so that the correction happens once. With the 20th stored and the clock at the 10th,
    // the time becomes the 10th and the next reward unlocks on the 11th. Unsaved, a start on the
    // 11th would find the 20th again and move the time to the 11th, locking that day too.
    if (store) store->SaveDateTime(LastRewardKey, now);
  }
  // Comes after the time is settled, because HasRewards depends on it. With 7 rewards and position
  // 7, a load on the same date keeps the 7, so the sequence still counts as finished; a load on a
  // later date restarts it and offers day 1.
  if (_settingsSo && HasRewards() && _lastRewardedDay >= _rewardsCount) RestartCycle();

  const int nextDay = _lastRewardedDay + 1;
  const bool has = HasRewards();
  if (_settingsSo)
    for (auto& reward : _settingsSo->rewards) reward->CanReceive = has && reward->day == nextDay;
}

void TovuDailyRewards::RestartCycle() {
  // The stored position is left alone here, so a load before the next reward is taken reaches the
  // same restart again.
  ResetRewards();
  if (!_settingsSo) return;
  // Groups the flag writes, which Reset would otherwise send to the store one by one.
  engine::KeyValueStore::Batch batch(engine::Engine::CurrentStore());
  for (auto& reward : _settingsSo->rewards)
    if (reward->Received()) reward->Reset();
}

WallClock::TimePoint TovuDailyRewards::SeenLast(WallClock::TimePoint now) const {
  return std::min(_lastRewardDateTime, now);
}

bool TovuDailyRewards::HasRewards() const {
  // Must come before the date check: ResetRewards stamps the time with now, so comparing dates
  // would hold back day 1 of a new cycle until tomorrow.
  if (_lastRewardedDay == 0) return true;
  const WallClock::TimePoint now = WallClock::Now();
  // Dates are compared, not elapsed hours: a reward taken at 23:50 allows the next one at 00:00,
  // ten minutes later.
  return WallClock::LocalDate(now) > WallClock::LocalDate(SeenLast(now));
}

void TovuDailyRewards::ResetRewards() {
  _lastRewardedDay = 0;
  _lastRewardDateTime = WallClock::Now();
}

WallClock::TimePoint TovuDailyRewards::NextRewardTime() const {
  const WallClock::TimePoint last = SeenLast(WallClock::Now());
  const WallClock::Date date = WallClock::LocalDate(last);
  // The next local midnight (mktime carries the day over a month's end). Where the clocks
  // skip midnight itself, the first hour that already reads as the new date.
  WallClock::TimePoint next = WallClock::FromLocal(date.year, date.month, date.day + 1);
  for (int hour = 0; hour < 3 && WallClock::LocalDate(next) <= date; ++hour) next += 1h;
  return next;
}

std::chrono::system_clock::duration TovuDailyRewards::TimeToNextReward() const {
  return NextRewardTime() - WallClock::Now();
}

void TovuDailyRewards::GiveReward(int day) {
  if (!HasRewards()) return;
  if (day != _lastRewardedDay + 1) {
    LogError("Reward not available " + std::to_string(day) + "!");
    return;
  }
  bool paid = true;
  {
    // The coins or buff, the day's flag and the position are kept together or not at all.
    auto* store = engine::Engine::CurrentStore();
    engine::KeyValueStore::Batch batch(store);
    if (_settingsSo)
      for (auto& reward : _settingsSo->rewards)
        if (reward->day == day && !reward->Received()) {
          reward->GetReward();
          // A reward that could not be paid (it said why) leaves its day open to take again.
          paid = reward->Received() && paid;
        }
    if (paid) {
      _lastRewardedDay = day;
      _lastRewardDateTime = WallClock::Now();
      if (store) {
        store->SaveInt(RewardDayKey, _lastRewardedDay);
        store->SaveDateTime(LastRewardKey, _lastRewardDateTime);
      }
    }
  }
  OnChanged();
}

void TovuDailyRewards::OnChanged() {
  // A component told here may unregister itself; walk a copy.
  const auto involveds = _involveds;
  for (const auto& involved : involveds)
    if (involved) involved->OnDailyRewardsChanged();
}

void TovuDailyRewards::Register(TovuDailyRewardInvolved& involved) {
  // Cleared even when there are no settings or no reward has this day; where one matches, its
  // Register then binds and refreshes the component.
  involved.Clear();
  if (!_settingsSo) return;
  for (auto& reward : _settingsSo->rewards)
    if (reward->day == involved.day) reward->Register(involved);
}

void TovuDailyRewards::UnRegister(TovuDailyRewardInvolved& involved) {
  if (!_settingsSo) return;
  for (auto& reward : _settingsSo->rewards)
    if (reward->day == involved.day) reward->UnRegister(involved);
}

void TovuDailyRewards::Register(TovuDailyRewardsInvolved& involved) {
  std::erase_if(_involveds, [](const auto& ref) { return !ref; });
  // A repeated registration is ignored, so a component hears a change once.
  if (std::find(_involveds.begin(), _involveds.end(), engine::Ref(&involved)) == _involveds.end())
    _involveds.emplace_back(&involved);
}

void TovuDailyRewards::UnRegister(TovuDailyRewardsInvolved& involved) {
  std::erase_if(_involveds,
                [&involved](const auto& ref) { return !ref || ref.Get() == &involved; });
}

}  // namespace tovu
