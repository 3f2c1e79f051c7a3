#pragma once
// A day of the daily rewards that pays coins through the gameplay manager.
//   {"kind": "Coins", "day": 1, "countMoney": 50}   (countMoney ≥ 1, 10 when absent)
#include <cstdint>
#include <nlohmann/json_fwd.hpp>

#include "monetisation/TovuDailyRewardSo.hpp"

namespace vs {

class VSDailyRewardSoCoins : public tovu::TovuDailyRewardSo {
 public:
  static constexpr const char* Kind = "Coins";

  std::int32_t countMoney = 10;

  // Adds the coins once; a day already received grants nothing.
  void GetReward() override;
};

void from_json(const nlohmann::json& j, VSDailyRewardSoCoins& so);

}  // namespace vs
