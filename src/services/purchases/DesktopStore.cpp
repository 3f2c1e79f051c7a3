#include "services/purchases/DesktopStore.hpp"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/Engine.hpp"
#include "engine/JsonText.hpp"
#include "engine/KeyValueStore.hpp"
#include "engine/KillSwitch.hpp"
#include "engine/Log.hpp"

namespace services {

namespace {

engine::KeyValueStore* DesktopStoreKv() { return engine::Engine::CurrentStore(); }

}  // namespace

DesktopStore::DesktopStore(const std::vector<CatalogProduct>* catalog, OpenDialog openDialog)
    : catalog_(catalog), openDialog_(std::move(openDialog)) {}

// The pointer leads into products_, so it is good only until Initialize rebuilds that list.
Product* DesktopStore::Find(std::string_view id) {
  for (auto& p : products_)
    if (p.definition.id == id) return &p;
  return nullptr;
}

const Product* DesktopStore::WithId(std::string_view id) const {
  for (const auto& p : products_)
    if (p.definition.id == id) return &p;
  return nullptr;
}

std::string DesktopStore::WritePendingText(const std::vector<PendingTransaction>& pending) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& t : pending)
    list.push_back(
        {{"transactionId", t.transactionId}, {"productId", t.productId}, {"receipt", t.receipt}});
  return list.dump();
}

bool DesktopStore::ReadPendingText(std::string_view text, std::vector<PendingTransaction>& out,
                                   std::string& problem) {
  const std::optional<nlohmann::json> parsed = engine::json::ParseText(text, problem);
  if (!parsed) return false;
  const nlohmann::json& list = *parsed;
  if (!list.is_array()) {
    problem = "expected an array of transactions";
    return false;
  }
  std::vector<PendingTransaction> read;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& t = list[i];
    PendingTransaction pending;
    for (auto [key, field] :
         {std::pair{"transactionId", &pending.transactionId},
          std::pair{"productId", &pending.productId}, std::pair{"receipt", &pending.receipt}}) {
      const auto found = t.is_object() ? t.find(key) : t.end();
      if (!t.is_object() || found == t.end() || !found->is_string()) {
        problem = "[" + std::to_string(i) + "]." + key + " must be a text";
        return false;
      }
      *field = found->get<std::string>();
    }
    read.push_back(std::move(pending));
  }
  out = std::move(read);
  return true;
}

bool DesktopStore::ReadReceiptsText(std::string_view text, std::map<std::string, std::string>& out,
                                    std::string& problem) {
  const std::optional<nlohmann::json> parsed = engine::json::ParseText(text, problem);
  if (!parsed) return false;
  const nlohmann::json& receipts = *parsed;
  if (!receipts.is_object()) {
    problem = "expected an object of product id to receipt";
    return false;
  }
  std::map<std::string, std::string> read;
  for (const auto& [id, receipt] : receipts.items()) {
    if (!receipt.is_string()) {
      problem = "the receipt of \"" + id + "\" must be a text";
      return false;
    }
    read[id] = receipt.get<std::string>();
  }
  out = std::move(read);
  return true;
}

// The kept receipts and pending transactions; false (after an error line naming the key) when
// one of them does not parse. Nothing is changed in the store then.
bool DesktopStore::LoadKept() {
  auto* kv = DesktopStoreKv();
  // No store means nothing was kept, which is no error: the products are still offered, but
  // AnswerDialog cannot complete a purchase.
  if (!kv) return true;
  std::string problem;
  std::map<std::string, std::string> receipts;
  if (!ReadReceiptsText(kv->LoadString(ReceiptsKey, "{}"), receipts, problem)) {
    engine::Log::Error(std::string("Desktop store: the receipts under \"") + ReceiptsKey +
                       "\" do not parse (" + problem +
                       "); they are kept as they are and purchases are unavailable this run");
    return false;
  }
  std::vector<PendingTransaction> pending;
  if (!ReadPendingText(kv->LoadString(PendingKey, "[]"), pending, problem)) {
    engine::Log::Error(std::string("Desktop store: the pending transactions under \"") +
                       PendingKey + "\" do not parse (" + problem +
                       "); they are kept as they are and purchases are unavailable this run");
    return false;
  }
  // Reached once both texts have parsed, so a failure applies neither. Receipts of products not
  // offered in this run are passed over here and remain in the store.
  for (const auto& [id, receipt] : receipts)
    if (Product* p = Find(id)) p->receipt = receipt;
  pending_ = std::move(pending);
  return true;
}

bool DesktopStore::SavePending(const std::vector<PendingTransaction>& pending) {
  auto* kv = DesktopStoreKv();
  return kv && kv->SaveString(PendingKey, WritePendingText(pending));
}

void DesktopStore::Initialize(IStoreListener& listener, const ConfigurationBuilder& builder) {
  // Only the address is kept, so the listener has to outlive its use by this store.
  listener_ = &listener;
  products_.clear();
  pending_.clear();
  for (const auto& entry : builder.products) {
    // With no catalogue this stays null and the product is refused. If an id is listed twice, the
    // later entry counts.
    const CatalogProduct* known = nullptr;
    if (catalog_)
      for (const auto& c : *catalog_)
        if (c.id == entry.id) known = &c;
    if (!known) {
      engine::Log::Error("Desktop store: the product \"" + entry.id +
                         "\" is not in the catalogue; it is not offered");
      continue;
    }
    Product p;
    p.definition.id = entry.id;
    p.definition.type = entry.type;
    // An id given for this store by name goes first; otherwise the general product id serves.
    auto own = entry.storeIds.find(StoreName);
    p.definition.storeSpecificId = own != entry.storeIds.end() ? own->second : entry.id;
    p.metadata = known->metadata;
    p.availableToPurchase = true;
    products_.push_back(std::move(p));
  }
  if (products_.empty()) {
    listener.OnInitializeFailed(InitializationFailureReason::NoProductsAvailable);
    return;
  }
  // Initialization fails here instead of going on with empty lists, because the next purchase
  // would then write over the text that did not parse.
  if (!LoadKept()) {
    products_.clear();
    listener.OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
    return;
  }
  // Announced before the redelivery below, so the listener is set up when its first
  // ProcessPurchase arrives.
  listener.OnInitialized(*this);
  // What was paid for but never confirmed is delivered again.
  const std::vector<PendingTransaction> redeliver = pending_;
  // Walks a copy, because a confirmation replaces pending_ while the loop is running.
  for (const auto& t : redeliver) {
    Product* p = Find(t.productId);
    if (!p) {
      engine::Log::Error("Desktop store: a pending transaction under \"" + std::string(PendingKey) +
                         "\" is for the unknown product \"" + t.productId + "\"; it stays pending");
      continue;
    }
    p->transactionID = t.transactionId;
    // A consumable can be bought again, so its receipt stays off the product; the copy made below
    // carries it to the listener.
    if (p->definition.type != ProductType::Consumable) p->receipt = t.receipt;
    Product delivered = *p;
    delivered.receipt = t.receipt;
    // Any other answer leaves the transaction pending until the game confirms it by itself.
    if (listener.ProcessPurchase(delivered) == PurchaseProcessingResult::Complete)
      ConfirmPendingPurchase(delivered);
  }
}

void DesktopStore::InitiatePurchase(const Product& product, const std::string& payload) {
  // Looked up by id, so the price and title shown come from this store's own record and not from
  // the caller's copy.
  const Product* p = WithId(product.definition.id);
  if (!p || !p->availableToPurchase) {
    Fail(product, PurchaseFailureReason::ProductUnavailable, "The product is not on sale",
         "ProductUnavailable");
    return;
  }
  // One purchase at a time: buying_ holds the product id from here until AnswerDialog takes it.
  if (buying_) {
    Fail(product, PurchaseFailureReason::ExistingPurchasePending, "Another purchase is still open",
         "ExistingPurchasePending");
    return;
  }
  // Set before the dialog opens, so an answer given from within openDialog_ already finds its
  // purchase.
  buying_ = product.definition.id;
  payload_ = payload;
  if (openDialog_)
    openDialog_({p->metadata.localizedTitle, p->metadata.localizedDescription,
                 p->metadata.localizedPriceString});
}

void DesktopStore::Fail(const Product& product, PurchaseFailureReason reason,
                        std::string description, std::string code) {
  // Stored before the listener is called, so the text and code already match the failure it hears
  // of.
  lastFailure_ = std::move(description);
  lastErrorCode_ = std::move(code);
  if (listener_) listener_->OnPurchaseFailed(product, reason);
}

void DesktopStore::AnswerDialog(Answer answer) {
  if (!buying_) return;
  const std::string id = *std::exchange(buying_, std::nullopt);
  Product* p = Find(id);
  if (!p) return;
  if (answer == Answer::Cancel) {
    Fail(*p, PurchaseFailureReason::UserCancelled, "The player cancelled the purchase",
         "UserCancelled");
    return;
  }
  if (answer == Answer::Fail) {
    Fail(*p, PurchaseFailureReason::PaymentDeclined, "The payment was declined (test)",
         "PaymentDeclined");
    return;
  }
  engine::KillSwitchReached("purchase", 1);
  auto* kv = DesktopStoreKv();
  const int number = kv ? kv->LoadInt(NextTransactionKey, 1) : 1;
  PendingTransaction t;
  t.transactionId = std::string("desktop-") + std::to_string(number);
  t.productId = id;
  t.receipt = nlohmann::json{
      {"Store", StoreName},
      {"TransactionID", t.transactionId},
      {"ProductId", id},
      {"Payload",
       payload_}}.dump();
  // The transaction is on disk before the game hears of it: a stop now delivers it next time.
  std::vector<PendingTransaction> pending = pending_;
  pending.push_back(t);
  bool kept = false;
  if (kv) {
    engine::KeyValueStore::Batch batch(*kv);
    SavePending(pending);
    kv->SaveInt(NextTransactionKey, number + 1);
    if (p->definition.type != ProductType::Consumable) {
      std::string unread;
      nlohmann::json receipts = engine::json::ParseText(kv->LoadString(ReceiptsKey, "{}"), unread)
                                    .value_or(nlohmann::json::object());
      if (!receipts.is_object()) receipts = nlohmann::json::object();
      receipts[id] = t.receipt;
      kv->SaveString(ReceiptsKey, receipts.dump());
    }
    kept = batch.Commit();
  }
  if (!kept) {
    Fail(*p, PurchaseFailureReason::Unknown,
         "The purchase could not be kept on this computer; nothing was charged", "StoreNotSaved");
    return;
  }
  engine::KillSwitchReached("purchase", 2);
  pending_ = std::move(pending);
  p->transactionID = t.transactionId;
  if (p->definition.type != ProductType::Consumable) p->receipt = t.receipt;
  Product delivered = *p;
  delivered.receipt = t.receipt;
  if (listener_ && listener_->ProcessPurchase(delivered) == PurchaseProcessingResult::Complete)
    ConfirmPendingPurchase(delivered);
}

void DesktopStore::ConfirmPendingPurchase(const Product& product) {
  std::vector<PendingTransaction> pending = pending_;
  const auto before = pending.size();
  // Matches the transaction and not the product, so two open purchases of the same consumable are
  // confirmed separately.
  std::erase_if(pending, [&](const PendingTransaction& t) {
    return t.transactionId == product.transactionID;
  });
  // Nothing is left to do if the listener confirmed during ProcessPurchase and then also answered
  // Complete.
  if (pending.size() == before) return;
  if (!SavePending(pending)) {
    engine::Log::Error("Desktop store: the confirmation of " + product.transactionID +
                       " could not be saved under \"" + PendingKey +
                       "\"; it will be delivered again at the next start");
  }
  // Dropped from memory even after a failed save, so it counts as confirmed for this run; the
  // stored list holds it until a later save succeeds.
  pending_ = std::move(pending);
}

}  // namespace services
