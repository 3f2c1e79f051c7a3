#pragma once
// The in-app purchase service as the game meets it: a catalogue of products, a set-up that
// names the products the game sells, a store controller that starts and confirms purchases,
// and a listener that hears the outcome. The composition root installs one implementation;
// everything else reaches it through Current().
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services {

enum class ProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };
std::string_view ProductTypeName(ProductType type);

struct ProductDefinition {
  std::string id;
  std::string storeSpecificId;
  ProductType type = ProductType::Consumable;
  bool enabled = true;
};

struct ProductMetadata {
  std::string localizedTitle;
  std::string localizedDescription;
  std::string isoCurrencyCode;
  // The price as a decimal number in invariant notation ("0.99"), as the catalogue gives it.
  std::string localizedPrice;
  std::string localizedPriceString;  // "$0.99"
};

struct Product {
  ProductDefinition definition;
  ProductMetadata metadata;
  bool availableToPurchase = false;
  std::string transactionID;
  std::string receipt;
  bool HasReceipt() const { return !receipt.empty(); }
};

// What the game sells, as the set-up hands it to the service: each product with its type and
// its ids in particular stores (store name to id).
struct ConfigurationBuilder {
  struct Entry {
    std::string id;
    ProductType type = ProductType::Consumable;
    std::map<std::string, std::string> storeIds;
  };
  std::vector<Entry> products;
  bool windowsMockBilling = true;
  bool samsungAlwaysSucceed = false;
  void AddProduct(std::string id, ProductType type, std::map<std::string, std::string> ids = {}) {
    products.push_back({std::move(id), type, std::move(ids)});
  }
};

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
  PurchasingUnavailable,
  ExistingPurchasePending,
  ProductUnavailable,
  SignatureInvalid,
  UserCancelled,
  PaymentDeclined,
  DuplicateTransaction,
  Unknown,
};
std::string_view PurchaseFailureReasonName(PurchaseFailureReason reason);
enum class PurchaseProcessingResult { Complete, Pending };

class IStoreController {
 public:
  virtual ~IStoreController() = default;
  virtual const std::vector<Product>& Products() const = 0;
  virtual const Product* WithId(std::string_view id) const = 0;
  virtual void InitiatePurchase(const Product& product, const std::string& payload) = 0;
  virtual void ConfirmPendingPurchase(const Product& product) = 0;
};

class IStoreListener {
 public:
  virtual ~IStoreListener() = default;
  virtual void OnInitialized(IStoreController& controller) = 0;
  virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
  virtual PurchaseProcessingResult ProcessPurchase(const Product& purchased) = 0;
  virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};

// One product of the catalogue asset.
struct CatalogProduct {
  std::string id;
  ProductType type = ProductType::Consumable;
  std::map<std::string, std::string> storeIds;
  ProductMetadata metadata;
};

class IPurchaseService {
 public:
  virtual ~IPurchaseService() = default;
  // The catalogue the service was given; null when it is missing or malformed (logged).
  virtual const std::vector<CatalogProduct>* DefaultCatalog() = 0;
  // "DesktopStore", "GooglePlay", "SamsungApps", …
  virtual std::string SelectedStore() const = 0;
  virtual void Initialize(IStoreListener& listener, const ConfigurationBuilder& builder) = 0;
  // The last failure's description and store-specific error code.
  virtual std::optional<std::string> LastPurchaseFailureDescription() const = 0;
  virtual std::string LastStoreSpecificPurchaseErrorCode() const = 0;
  // Restores earlier purchases where the store can; reports whether it did.
  virtual void RestoreTransactions(std::function<void(bool)> done) = 0;

  static IPurchaseService* Current();
  static void Install(std::shared_ptr<IPurchaseService> service);
};

}  // namespace services
