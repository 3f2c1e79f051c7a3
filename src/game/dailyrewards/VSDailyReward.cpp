/*
 * Ties each reward kind's name to a function that builds that type from its JSON entry and returns
 * it as the base type.
 */
#include "game/dailyrewards/VSDailyReward.hpp"

#include <memory>
#include <nlohmann/json.hpp>  // IWYU pragma: keep (iwyu takes json_fwd.hpp for enough)

#include "game/dailyrewards/VSDailyRewardSoBuff.hpp"
#include "game/dailyrewards/VSDailyRewardSoCoins.hpp"

namespace vs {

namespace {

// The argument's type picks the from_json overload, so Reward needs one of its own. If it throws,
// the unique_ptr frees the half-read reward.
template <class Reward>
std::unique_ptr<tovu::TovuDailyRewardSo> MakeDailyRewardOf(const nlohmann::json& entry) {
  auto reward = std::make_unique<Reward>();
  from_json(entry, *reward);
  return reward;
}

}  // namespace

void VSDailyReward::SubsystemRegistration() {
  tovu::TovuDailyRewardSo::RegisterKind(VSDailyRewardSoCoins::Kind,
                                        &MakeDailyRewardOf<VSDailyRewardSoCoins>);
  tovu::TovuDailyRewardSo::RegisterKind(VSDailyRewardSoBuff::Kind,
                                        &MakeDailyRewardOf<VSDailyRewardSoBuff>);
}

}  // namespace vs
