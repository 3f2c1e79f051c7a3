#pragma once
// The daily rewards as authored ("TovuDailyRewardsSettings"): the list of reward assets, in the
// order they are visited; each names its own day and kind.
//
// assets/resources/TovuDailyRewardsSettings.json:
//   {"rewards": [{"kind": "Coins", "day": 1, "countMoney": 50},
//                {"kind": "Buff", "day": 7, "buff": "PassiveSpeedFire"}]}
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "monetisation/TovuDailyRewardSo.hpp"

namespace tovu {

struct TovuDailyRewardsSettingsSo {
  static constexpr const char* AssetName = "TovuDailyRewardsSettings";

  std::vector<std::unique_ptr<TovuDailyRewardSo>> rewards;
};

void from_json(const nlohmann::json& j, TovuDailyRewardsSettingsSo& so);

}  // namespace tovu
