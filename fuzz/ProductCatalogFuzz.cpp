// Bytes as the product catalogue asset. A failure is a field error (nothing else escapes); a
// catalogue that reads has unique ids, prices in invariant notation, three-letter currencies
// and a price text and store ids for every product, reads back the same from the same fields
// written out, and the desktop store offers every one of its products.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>
#include <string_view>

#include "engine/JsonFields.hpp"
#include "services/purchases/DesktopStore.hpp"
#include "services/purchases/ProductCatalog.hpp"

namespace {

// Ends the process when a rule is broken, which libFuzzer reports as a crash together with the
// input. Unlike assert, the check stays in builds that define NDEBUG.
void RequireCatalogRule(bool rule) {
  if (!rule) std::abort();
}

// Builds the asset's JSON by hand from the fields that were read, so the keys here have to match
// those the reader looks for. A new product field belongs both here and in SameCatalogProduct, or
// its loss on the way goes unnoticed. An empty catalogue still gives an array, not null.
nlohmann::json CatalogAsWritten(const services::ProductCatalog& catalog) {
  nlohmann::json products = nlohmann::json::array();
  for (const auto& p : catalog.products)
    products.push_back({{"id", p.id},
                        {"type", services::ProductTypeName(p.type)},
                        {"storeIds", p.storeIds},
                        {"title", p.metadata.localizedTitle},
                        {"description", p.metadata.localizedDescription},
                        {"price", p.metadata.localizedPrice},
                        {"currency", p.metadata.isoCurrencyCode},
                        {"priceString", p.metadata.localizedPriceString}});
  // The inner pair starts with a string, so the JSON library turns the braces into an object with
  // one key, not a nested array.
  return {{"products", products}};
}

bool SameCatalogProduct(const services::CatalogProduct& a, const services::CatalogProduct& b) {
  const auto& m = a.metadata;
  const auto& n = b.metadata;
  return a.id == b.id && a.type == b.type && a.storeIds == b.storeIds &&
         m.localizedTitle == n.localizedTitle && m.localizedDescription == n.localizedDescription &&
         m.localizedPrice == n.localizedPrice && m.isoCurrencyCode == n.isoCurrencyCode &&
         m.localizedPriceString == n.localizedPriceString;
}

// Offers nothing but records what the store hands over.
struct CatalogFuzzListener : services::IStoreListener {
  // Stays 0 unless OnInitialized runs, so a failed start cannot pass for a full offer.
  std::size_t offered = 0;
  bool failed = false;
  void OnInitialized(services::IStoreController& controller) override {
    offered = controller.Products().size();
    for (const auto& p : controller.Products())
      RequireCatalogRule(!p.definition.storeSpecificId.empty() &&
                         !p.metadata.localizedPriceString.empty());
  }
  void OnInitializeFailed(services::InitializationFailureReason /*reason*/) override {
    failed = true;
  }
  services::PurchaseProcessingResult ProcessPurchase(const services::Product& /*p*/) override {
    return services::PurchaseProcessingResult::Pending;
  }
  void OnPurchaseFailed(const services::Product& /*p*/,
                        services::PurchaseFailureReason /*r*/) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // With exceptions off, malformed text comes back as a discarded value. Comments in the text
  // count as malformed here.
  const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded()) return 0;
  services::ProductCatalog catalog;
  try {
    engine::json::Read(document, catalog);
  } catch (const engine::json::FieldError& e) {
    RequireCatalogRule(std::string_view(e.what()).size() > 0);
    return 0;
  }
  // The views point into the ids of catalog.products, so the catalogue must not change while the
  // set is in use. For ids a, b, a the third insert reports false and the rule breaks.
  std::set<std::string_view> ids;
  for (const auto& p : catalog.products) {
    RequireCatalogRule(!p.id.empty() && ids.insert(p.id).second);
    RequireCatalogRule(services::IsInvariantDecimal(p.metadata.localizedPrice));
    RequireCatalogRule(p.metadata.isoCurrencyCode.size() == 3);
    RequireCatalogRule(!p.metadata.localizedPriceString.empty());
  }

  services::ProductCatalog again;
  // Stands outside any try on purpose of the check: a field error from fields that were just
  // accepted escapes and counts as a crash.
  engine::json::Read(CatalogAsWritten(catalog), again);
  // Comes before the loop, which indexes both lists with the same i.
  RequireCatalogRule(again.products.size() == catalog.products.size());
  for (std::size_t i = 0; i < catalog.products.size(); ++i)
    RequireCatalogRule(SameCatalogProduct(again.products[i], catalog.products[i]));

  // The store is given the address of the catalogue's list, so the catalogue is declared first and
  // outlives it.
  services::DesktopStore store(&catalog.products, nullptr);
  services::ConfigurationBuilder builder;
  for (const auto& p : catalog.products) builder.AddProduct(p.id, p.type, p.storeIds);
  CatalogFuzzListener listener;
  store.Initialize(listener, builder);
  // Read straight after Initialize, so the store has to call the listener before it returns. An
  // empty catalogue must end in OnInitializeFailed; with three products, offered must be 3.
  RequireCatalogRule(catalog.products.empty() ? listener.failed
                                              : listener.offered == catalog.products.size());
  return 0;
}
