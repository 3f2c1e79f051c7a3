#pragma once
// The in-app purchase service on the desktop. Its products are the catalogue asset's; a
// purchase opens the game's own store dialog (product, price, Buy, Cancel, and a payment that
// fails on purpose, for testing). Every transaction and receipt is kept in the key/value store
// before the game hears of it, and a transaction stays pending until the game confirms it, so
// one still pending when the game stops is delivered again at the next start, as real stores
// do. Restoring is not offered here.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/purchases/IPurchaseService.hpp"

namespace services {

class DesktopStore : public IPurchaseService, private IStoreController {
 public:
  static constexpr const char* StoreName = "DesktopStore";
  static constexpr const char* PendingKey = "desktop_store.pending";
  static constexpr const char* ReceiptsKey = "desktop_store.receipts";
  static constexpr const char* NextTransactionKey = "desktop_store.next_transaction";

  enum class Answer { Buy, Cancel, Fail };
  // What the dialog shows; the dialog calls Answer once with the player's choice.
  struct DialogRequest {
    std::string title;
    std::string description;
    std::string priceString;
  };
  using OpenDialog = std::function<void(const DialogRequest&)>;

  // A transaction paid for and not yet confirmed by the game, as kept under PendingKey.
  struct PendingTransaction {
    std::string transactionId;
    std::string productId;
    std::string receipt;
    bool operator==(const PendingTransaction&) const = default;
  };
  // The kept lists as text, and back. A read fails (false, what was wrong in problem, out
  // untouched) on anything but the shape written.
  static std::string WritePendingText(const std::vector<PendingTransaction>& pending);
  static bool ReadPendingText(std::string_view text, std::vector<PendingTransaction>& out,
                              std::string& problem);
  // Receipts: product id to receipt, for the non-consumables owned.
  static bool ReadReceiptsText(std::string_view text, std::map<std::string, std::string>& out,
                               std::string& problem);

  // catalog: the products on sale (null: the catalogue asset could not be read).
  DesktopStore(const std::vector<CatalogProduct>* catalog, OpenDialog openDialog);

  const std::vector<CatalogProduct>* DefaultCatalog() override { return catalog_; }
  std::string SelectedStore() const override { return StoreName; }
  void Initialize(IStoreListener& listener, const ConfigurationBuilder& builder) override;
  std::optional<std::string> LastPurchaseFailureDescription() const override {
    return lastFailure_;
  }
  std::string LastStoreSpecificPurchaseErrorCode() const override { return lastErrorCode_; }
  void RestoreTransactions(std::function<void(bool)> done) override {
    if (done) done(false);
  }

  // The player's choice in the open dialog.
  void AnswerDialog(Answer answer);
  bool DialogOpen() const { return buying_.has_value(); }
  void SetOpenDialog(OpenDialog openDialog) { openDialog_ = std::move(openDialog); }

 private:
  const std::vector<Product>& Products() const override { return products_; }
  const Product* WithId(std::string_view id) const override;
  void InitiatePurchase(const Product& product, const std::string& payload) override;
  void ConfirmPendingPurchase(const Product& product) override;

  Product* Find(std::string_view id);
  bool LoadKept();
  bool SavePending(const std::vector<PendingTransaction>& pending);
  void Fail(const Product& product, PurchaseFailureReason reason, std::string description,
            std::string code);

  const std::vector<CatalogProduct>* catalog_;
  OpenDialog openDialog_;
  IStoreListener* listener_ = nullptr;
  std::vector<Product> products_;
  std::vector<PendingTransaction> pending_;
  std::optional<std::string> buying_;  // the product id of the open dialog
  std::string payload_;
  std::optional<std::string> lastFailure_;
  std::string lastErrorCode_ = "None";
};

}  // namespace services
