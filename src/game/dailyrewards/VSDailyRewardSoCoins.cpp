/*
 * Reads a day's coin amount from JSON and pays it to the gameplay manager; the base GetReward runs
 * only after the coins are added.
 */
#include "game/dailyrewards/VSDailyRewardSoCoins.hpp"

#include <nlohmann/json.hpp>  // IWYU pragma: keep (iwyu takes json_fwd.hpp for enough)

#include "engine/JsonFields.hpp"
#include "game/gameplay/ZRGameManager.hpp"
#include "monetisation/TovuDailyRewards.hpp"

namespace vs {

void VSDailyRewardSoCoins::GetReward() {
  if (Received()) return;
  auto* manager = ZRGameManager::ExistingInstance();
  // Returns before the base call, so a later GetReward can still pay these coins.
  if (!manager) {
    tovu::TovuDailyRewards::LogError("No gameplay manager to pay the coins of day " +
                                     std::to_string(day) + " to; the day stays open");
    return;
  }
  manager->AddCoin(countMoney);
  TovuDailyRewardSo::GetReward();
}

void from_json(const nlohmann::json& j, VSDailyRewardSoCoins& so) {
  engine::json::Optional(j, "countMoney", so.countMoney, engine::json::AtLeast{1});
}

}  // namespace vs
