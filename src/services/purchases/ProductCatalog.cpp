/*
 * Reads the product catalogue from JSON and throws a FieldError naming the field when a value
 * breaks one of the rules kept here. The product overload checks one entry by itself; the
 * catalogue overload then checks what shows only across entries, that no id comes twice.
 */
#include "services/purchases/ProductCatalog.hpp"

#include <nlohmann/json.hpp>  // IWYU pragma: keep (iwyu takes json_fwd.hpp for enough)
#include <set>
#include <string>

#include "engine/JsonFields.hpp"

namespace services {

bool IsInvariantDecimal(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  // Needs one to nine digits before the point, so ".99" stops here with i at 0.
  if (i == 0 || i > 9) return false;
  if (i == text.size()) return true;
  if (text[i] != '.') return false;
  // For "0.99" i is 1 and this gives 4 - 1 - 1 = 2. "5." gives 0 and "1.234" gives 3, and both are
  // refused.
  const std::size_t fraction = text.size() - i - 1;
  if (fraction < 1 || fraction > 2) return false;
  for (std::size_t k = i + 1; k < text.size(); ++k)
    if (text[k] < '0' || text[k] > '9') return false;
  return true;
}

void from_json(const nlohmann::json& j, CatalogProduct& product) {
  using namespace engine::json;
  Required(j, "id", product.id, NonEmpty{});
  std::string type;
  Required(j, "type", type);
  if (type == "Consumable")
    product.type = ProductType::Consumable;
  else if (type == "NonConsumable")
    product.type = ProductType::NonConsumable;
  else if (type == "Subscription")
    product.type = ProductType::Subscription;
  else
    throw FieldError("type",
                     "must be Consumable, NonConsumable or Subscription, got \"" + type + "\"");
  Optional(j, "storeIds", product.storeIds);
  for (const auto& [store, id] : product.storeIds)
    if (store.empty() || id.empty()) {
      std::string problem = "a store and its id must both be named, got \"";
      problem += store;
      problem += "\": \"";
      problem += id;
      problem += "\"";
      throw FieldError("storeIds", problem);
    }
  Required(j, "title", product.metadata.localizedTitle, NonEmpty{});
  Optional(j, "description", product.metadata.localizedDescription);
  Required(j, "price", product.metadata.localizedPrice);
  if (!IsInvariantDecimal(product.metadata.localizedPrice))
    throw FieldError("price", "must be a decimal text such as \"0.99\", got \"" +
                                  product.metadata.localizedPrice + "\"");
  Required(j, "currency", product.metadata.isoCurrencyCode);
  const std::string& currency = product.metadata.isoCurrencyCode;
  if (currency.size() != 3 ||
      currency.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string::npos)
    throw FieldError("currency", "must be a three-letter ISO code, got \"" + currency + "\"");
  // Built only when the asset gives no priceString, and only after price and currency have been
  // read and checked. A price of "0.99" becomes "$0.99" for USD and "EUR 0.99" for EUR.
  if (!Optional(j, "priceString", product.metadata.localizedPriceString, NonEmpty{}))
    product.metadata.localizedPriceString =
        (currency == "USD" ? "$" : currency + " ") + product.metadata.localizedPrice;
}

void from_json(const nlohmann::json& j, ProductCatalog& catalog) {
  using namespace engine::json;
  Required(j, "products", catalog.products);
  std::set<std::string> seen;
  // insert gives false in second for an id already in the set, so the error names the later entry:
  // ids a, b, a fail as products[2].id.
  for (std::size_t i = 0; i < catalog.products.size(); ++i)
    if (!seen.insert(catalog.products[i].id).second)
      throw FieldError("products[" + std::to_string(i) + "].id",
                       "\"" + catalog.products[i].id + "\" is listed twice");
}

}  // namespace services
