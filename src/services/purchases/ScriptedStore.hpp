#pragma once
// The in-app purchase service for tests: the products it is given, initialisation that
// succeeds or fails as told, purchases that wait for the test to complete or fail them, and
// counts of what the game asked for.
#include <optional>
#include <string>
#include <vector>

#include "services/purchases/IPurchaseService.hpp"

namespace services {

class ScriptedStore : public IPurchaseService, public IStoreController {
 public:
  std::vector<CatalogProduct> catalog;
  std::string selectedStore = "ScriptedStore";
  std::optional<InitializationFailureReason> failInitialization;
  std::optional<std::string> lastFailureDescription;
  std::string lastErrorCode = "None";

  std::vector<std::string> purchasesStarted;  // product ids, in order
  std::vector<std::string> payloads;
  std::vector<std::string> confirmed;  // transaction ids, in order
  std::vector<Product> products;
  IStoreListener* listener = nullptr;

  const std::vector<CatalogProduct>* DefaultCatalog() override { return &catalog; }
  std::string SelectedStore() const override { return selectedStore; }
  void Initialize(IStoreListener& l, const ConfigurationBuilder& builder) override;
  std::optional<std::string> LastPurchaseFailureDescription() const override {
    return lastFailureDescription;
  }
  std::string LastStoreSpecificPurchaseErrorCode() const override { return lastErrorCode; }
  void RestoreTransactions(std::function<void(bool)> done) override {
    if (done) done(false);
  }

  const std::vector<Product>& Products() const override { return products; }
  const Product* WithId(std::string_view id) const override;
  void InitiatePurchase(const Product& product, const std::string& payload) override;
  void ConfirmPendingPurchase(const Product& product) override;

  // The store's answer to the last purchase started.
  PurchaseProcessingResult Complete(const std::string& transactionId = "t1");
  void Fail(PurchaseFailureReason reason);
};

}  // namespace services
