#pragma once
// --buy PRODUCT: buys the product once in the run, as a player would in the settings' shop
// (the purchase button's click, then BUY in the store's dialog), as soon as the shop can sell
// it: the store is up, the product's processors are in place and nothing is left to deliver.
// For the purchase soak (scripts/soak-purchase); a player's run has no driver. It presses the
// store dialog of the game's own content, so it sits with the composition root.
#include <string>

#include "engine/Engine.hpp"

namespace app {

class PurchaseDriver : public engine::EngineSystem {
 public:
  explicit PurchaseDriver(std::string productId) : productId_(std::move(productId)) {}
  void EndFrame() override;
  bool Bought() const { return step_ == Step::Answered; }

 private:
  enum class Step { Waiting, Clicked, Answered };
  std::string productId_;
  Step step_ = Step::Waiting;
};

}  // namespace app
