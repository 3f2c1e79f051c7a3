/*
 * Records what the game asks of a store and lets a test decide the outcome. Initialize keeps the
 * listener and builds the products; starting a purchase only notes its id and payload. Complete
 * and Fail answer the latest purchase noted, so both need a successful Initialize and a started
 * purchase whose id is among the products.
 */
#include "services/purchases/ScriptedStore.hpp"

namespace services {

void ScriptedStore::Initialize(IStoreListener& l, const ConfigurationBuilder& builder) {
  listener = &l;
  if (failInitialization) {
    l.OnInitializeFailed(*failInitialization);
    return;
  }
  products.clear();
  for (const auto& entry : builder.products) {
    Product p;
    p.definition.id = entry.id;
    p.definition.storeSpecificId = entry.id;
    p.definition.type = entry.type;
    for (const auto& c : catalog)
      if (c.id == entry.id) p.metadata = c.metadata;
    p.availableToPurchase = true;
    products.push_back(p);
  }
  l.OnInitialized(*this);
}

const Product* ScriptedStore::WithId(std::string_view id) const {
  for (const auto& p : products)
    if (p.definition.id == id) return &p;
  return nullptr;
}

void ScriptedStore::InitiatePurchase(const Product& product, const std::string& payload) {
  purchasesStarted.push_back(product.definition.id);
  payloads.push_back(payload);
}

void ScriptedStore::ConfirmPendingPurchase(const Product& product) {
  confirmed.push_back(product.transactionID);
}

PurchaseProcessingResult ScriptedStore::Complete(const std::string& transactionId) {
  // Works on a copy, so the transaction id reaches the listener but never the stored product. The
  // receipt is stored too, except for consumables.
  Product p = *WithId(purchasesStarted.back());
  p.transactionID = transactionId;
  p.receipt = "receipt-" + transactionId;
  for (auto& own : products)
    if (own.definition.id == p.definition.id && p.definition.type != ProductType::Consumable)
      own.receipt = p.receipt;
  return listener->ProcessPurchase(p);
}

void ScriptedStore::Fail(PurchaseFailureReason reason) {
  listener->OnPurchaseFailed(*WithId(purchasesStarted.back()), reason);
}

}  // namespace services
