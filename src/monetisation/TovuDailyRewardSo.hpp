#pragma once
// One day's reward of the daily sequence, as authored in the daily-rewards settings asset. The
// game supplies the kinds (coins, a passive buff) and registers each under the name the asset
// gives in its "kind" field; the received flag is kept in the store, one key per day.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Ref.hpp"

namespace tovu {

class TovuDailyRewardInvolved;

class TovuDailyRewardSo {
 public:
  // Makes a reward of one kind from its entry (which the factory reads past "kind" and "day").
  using Factory = std::function<std::unique_ptr<TovuDailyRewardSo>(const nlohmann::json&)>;

  virtual ~TovuDailyRewardSo() = default;

  std::int32_t day = 1;  // the day of the sequence this reward belongs to, from 1
  // This day is the next one and a reward may be taken now (worked out by the module).
  bool CanReceive = false;

  // "tovu.vs.days_reward.day_{0}.received" with the day.
  static std::string ReceivedKey(int day);

  bool Received() const { return _reseived; }
  // Stores the flag under the day's key, then keeps it.
  void SetReceived(bool value);
  // The stored flag read back (false when absent), without writing.
  void LoadReceived();

  // Appends the component, binds it to this asset and refreshes it.
  void Register(TovuDailyRewardInvolved& involved);
  void UnRegister(TovuDailyRewardInvolved& involved);
  // Marks the day received (stored) and tells every component showing it.
  virtual void GetReward();
  // Clears the flag (stored).
  void Reset();

  // The kinds a settings asset may name; the game registers its own at start-up.
  static void RegisterKind(std::string kind, Factory factory);
  static bool KindRegistered(std::string_view kind);
  // Reads one entry of the settings asset's list: its kind's factory, then its day (from 1).
  static std::unique_ptr<TovuDailyRewardSo> FromEntry(const nlohmann::json& entry);

 protected:
  bool _reseived = false;
  std::vector<engine::Ref<TovuDailyRewardInvolved>> _involveds;
};

}  // namespace tovu
