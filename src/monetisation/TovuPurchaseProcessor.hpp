#pragma once
// Components that deliver a purchased product: each registers with the purchase controller
// under its purchaseKey (a product id) on its first frame. The donation delivers nothing; the
// remove-ads processor turns ads off.
#include <string>
#include <string_view>

#include "engine/Component.hpp"
#include "services/purchases/IPurchaseService.hpp"

namespace tovu {

// An id as the editor may leave it, without its leading and trailing white space.
inline std::string TovuTrimmedId(std::string_view id) {
  constexpr std::string_view blanks = " \t\r\n\f\v";
  const auto first = id.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return std::string(id.substr(first, id.find_last_not_of(blanks) - first + 1));
}

class TovuPurchaseProcessor : public engine::Component {
 public:
  std::string purchaseKey;

  void Start() override;
  // Delivers the product when it is this processor's; true when it was delivered.
  bool Purchase(const services::Product& product);
  virtual bool DoOnPurchase() { return false; }
};

class TovuPurchaseProcessorDonate : public TovuPurchaseProcessor {
 public:
  bool DoOnPurchase() override { return true; }
};

class TovuPurchaseProcessorRemoveAd : public TovuPurchaseProcessor {
 public:
  // False when the removal could not be stored, so the purchase stays pending.
  bool DoOnPurchase() override;
};

}  // namespace tovu
