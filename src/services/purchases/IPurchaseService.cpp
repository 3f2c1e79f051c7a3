#include "services/purchases/IPurchaseService.hpp"

#include <utility>

#include "engine/RunState.hpp"

namespace services {

std::string_view ProductTypeName(ProductType type) {
  switch (type) {
    case ProductType::Consumable:
      return "Consumable";
    case ProductType::NonConsumable:
      return "NonConsumable";
    case ProductType::Subscription:
      return "Subscription";
  }
  // Reached only by a value cast to the enum that matches no enumerator.
  return "Unknown";
}

std::string_view PurchaseFailureReasonName(PurchaseFailureReason reason) {
  switch (reason) {
    case PurchaseFailureReason::PurchasingUnavailable:
      return "PurchasingUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending:
      return "ExistingPurchasePending";
    case PurchaseFailureReason::ProductUnavailable:
      return "ProductUnavailable";
    case PurchaseFailureReason::SignatureInvalid:
      return "SignatureInvalid";
    case PurchaseFailureReason::UserCancelled:
      return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined:
      return "PaymentDeclined";
    case PurchaseFailureReason::DuplicateTransaction:
      return "DuplicateTransaction";
    case PurchaseFailureReason::Unknown:
      return "Unknown";
  }
  return "Unknown";
}

namespace {
// One run's service (engine/RunState.hpp).
struct InstalledPurchases {
  std::shared_ptr<IPurchaseService> service;
};
std::shared_ptr<IPurchaseService>& InstalledPurchaseService() {
  return engine::RunSlot<InstalledPurchases>().service;
}
}  // namespace

// The raw pointer does not keep the service alive, so fetch it anew rather than storing it across
// a later Install or an engine reset.
IPurchaseService* IPurchaseService::Current() { return InstalledPurchaseService().get(); }

void IPurchaseService::Install(std::shared_ptr<IPurchaseService> service) {
  InstalledPurchaseService() = std::move(service);
}

}  // namespace services
