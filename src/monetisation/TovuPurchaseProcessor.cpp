/*
 * Matches purchased products to their delivery: Purchase runs DoOnPurchase only when the product's
 * id equals the key, so false means either another product or a failed delivery.
 */
#include "monetisation/TovuPurchaseProcessor.hpp"

#include "monetisation/TovuAdController.hpp"
#include "monetisation/TovuInAppController.hpp"

namespace tovu {

void TovuPurchaseProcessor::Start() {
  // Trimmed before registering, so the controller receives the final key.
  purchaseKey = TovuTrimmedId(purchaseKey);
  // The controller starts behind the splash, before any scene with processors.
  if (auto* controller = TovuInAppController::ExistingInstance())
    controller->AddPurchaseProcessor(*this);
}

bool TovuPurchaseProcessor::Purchase(const services::Product& product) {
  if (product.definition.id != purchaseKey) return false;
  return DoOnPurchase();
}

bool TovuPurchaseProcessorRemoveAd::DoOnPurchase() {
  auto* ads = TovuAdController::Instance();
  return ads && ads->BuyRemoveAds();
}

}  // namespace tovu
