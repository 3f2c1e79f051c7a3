#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/JsonFields.hpp"
#include "services/purchases/ProductCatalog.hpp"

using services::ProductCatalog;

namespace {

std::string CatalogError(const std::string& text) {
  ProductCatalog catalog;
  try {
    engine::json::Read(nlohmann::json::parse(text), catalog);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TEST(ProductCatalogTest, TheShippedShapeReads) {
  ProductCatalog catalog;
  engine::json::Read(nlohmann::json::parse(R"({"products": [
      {"id": "a", "type": "NonConsumable", "title": "A", "price": "2.99", "currency": "USD",
       "storeIds": {"GooglePlay": "a_gp"}},
      {"id": "b", "type": "Consumable", "title": "B", "price": "1", "currency": "EUR"}]})"),
                     catalog);
  ASSERT_EQ(catalog.products.size(), 2u);
  EXPECT_EQ(catalog.products[0].metadata.localizedPriceString, "$2.99");
  EXPECT_EQ(catalog.products[0].storeIds.at("GooglePlay"), "a_gp");
  EXPECT_EQ(catalog.products[1].metadata.localizedPriceString, "EUR 1");
}

TEST(ProductCatalogTest, BadEntriesNameTheirField) {
  const std::string good = R"("title": "A", "price": "0.99", "currency": "USD")";
  std::string twice = R"({"products": [{"id": "a", "type": "Consumable", )";
  twice += good;
  twice += R"(}, {"id": "a", "type": "Consumable", )";
  twice += good;
  twice += "}]}";
  struct Case {
    std::string json;
    std::string field;
  };
  for (const Case& c : {
           Case{R"({})", "products"},
           Case{R"({"products": [{"type": "Consumable", )" + good + "}]}", "products[0].id"},
           Case{R"({"products": [{"id": "a", "type": "Gift", )" + good + "}]}", "products[0].type"},
           Case{R"({"products": [{"id": "a", "type": "Consumable", "title": "A", "price": "0,99",
                "currency": "USD"}]})",
                "products[0].price"},
           Case{R"({"products": [{"id": "a", "type": "Consumable", "title": "A", "price": 0.99,
                "currency": "USD"}]})",
                "products[0].price"},
           Case{R"({"products": [{"id": "a", "type": "Consumable", "title": "A", "price": "1.999",
                "currency": "USD"}]})",
                "products[0].price"},
           Case{R"({"products": [{"id": "a", "type": "Consumable", "title": "A", "price": "1",
                "currency": "dollars"}]})",
                "products[0].currency"},
           Case{twice, "products[1].id"},
           Case{R"({"products": [{"id": "a", "type": "Consumable", )" + good +
                    R"(, "priceString": ""}]})",
                "products[0].priceString"},
           Case{R"({"products": [{"id": "a", "type": "Consumable", )" + good +
                    R"(, "storeIds": {"GooglePlay": ""}}]})",
                "products[0].storeIds"},
       }) {
    const std::string error = CatalogError(c.json);
    EXPECT_NE(error.find(c.field), std::string::npos) << c.json << " gave: " << error;
  }
}

}  // namespace
