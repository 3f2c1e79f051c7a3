#pragma once
// The game's daily-rewards singleton: no behaviour of its own. Its start-up hook registers the
// game's reward kinds (coins and passive buffs) for the daily-rewards settings asset.
#include "core/TovuSingleton.hpp"

namespace vs {

class VSDailyReward : public tovu::TovuSingleton<VSDailyReward> {
 public:
  // "Coins" and "Buff", before the settings asset is first loaded.
  static void SubsystemRegistration();
};

}  // namespace vs
