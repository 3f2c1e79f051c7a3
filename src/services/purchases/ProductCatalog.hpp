#pragma once
// The product catalogue asset ("ProductCatalog" in the resources folder): every product the
// game sells, with its type, its ids in particular stores, its title, description and price.
#include <nlohmann/json_fwd.hpp>
#include <string_view>
#include <vector>

#include "services/purchases/IPurchaseService.hpp"

namespace services {

struct ProductCatalog {
  static constexpr std::string_view AssetName = "ProductCatalog";
  std::vector<CatalogProduct> products;
};

// A decimal price in invariant notation: digits, optionally a point and one or two digits.
bool IsInvariantDecimal(std::string_view text);

void from_json(const nlohmann::json& j, CatalogProduct& product);
void from_json(const nlohmann::json& j, ProductCatalog& catalog);

}  // namespace services
