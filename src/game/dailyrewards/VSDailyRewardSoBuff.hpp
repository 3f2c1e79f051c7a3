#pragma once
// A day of the daily rewards that grants a passive buff through the buff manager, which keeps
// it in the store for a day.
//   {"kind": "Buff", "day": 7, "buff": "PassiveSpeedFire"}   (the name of a buff asset)
#include <nlohmann/json_fwd.hpp>

#include "monetisation/TovuDailyRewardSo.hpp"

namespace vs {

class VSBuff;

class VSDailyRewardSoBuff : public tovu::TovuDailyRewardSo {
 public:
  static constexpr const char* Kind = "Buff";

  VSBuff* buff = nullptr;  // an asset, kept for the run

  // Grants the buff once; a day already received grants nothing.
  void GetReward() override;
};

void from_json(const nlohmann::json& j, VSDailyRewardSoBuff& so);

}  // namespace vs
