#pragma once
// Delivers a coin pack of the shop: the coins go to the player's balance and are saved with
// the purchase's confirmation (the controller holds both in one batch of the store).
#include "monetisation/TovuPurchaseProcessor.hpp"

namespace vs {

class VSPurchaseProcessorCoins : public tovu::TovuPurchaseProcessor {
 public:
  int coins = 0;  // set in the editor: how many one pack pays

  // False without a gameplay manager to pay them to, so the purchase stays pending.
  bool DoOnPurchase() override;
};

}  // namespace vs
