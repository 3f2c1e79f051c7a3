#include "game/gameplay/VSPurchaseProcessorCoins.hpp"

#include <string>

#include "core/TovuLog.hpp"
#include "game/gameplay/ZRGameManager.hpp"

namespace vs {

bool VSPurchaseProcessorCoins::DoOnPurchase() {
  auto* manager = ZRGameManager::ExistingInstance();
  if (!manager || coins <= 0) {
    tovu::TovuLog::LogError("VSPurchaseProcessorCoins",
                            manager ? "the pack of " + purchaseKey + " pays no coins"
                                    : "no gameplay manager to pay the coins of " + purchaseKey);
    return false;
  }
  manager->AddCoin(coins);
  manager->SaveDataGame();
  return true;
}

}  // namespace vs
