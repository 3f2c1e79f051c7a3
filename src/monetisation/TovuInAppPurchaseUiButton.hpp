#pragma once
// Components that offer one product. TovuInAppPurchaseInvolved holds the product the
// controller hands over and starts its purchase; TovuInAppPurchaseUiButton shows it with two
// buttons, a price label and a decoration shown while the product is on offer, and hides its
// main button once a non-consumable is owned.
#include <functional>
#include <optional>
#include <string>

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/SceneObject.hpp"
#include "engine/Task.hpp"
#include "services/purchases/IPurchaseService.hpp"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace tovu {

class TovuInAppPurchaseInvolved : public engine::Component {
 public:
  using PurchaseCallback = std::function<void(const std::string&)>;
  std::string productIdForBuy;

  void Start() override;
  virtual void SetProduct(const services::Product& p, PurchaseCallback purchaseCallback);
  void OnStartPurchase();

  std::string ProductID() const { return _product ? _product->definition.id : std::string(); }
  bool AvailableToPurchase() const { return _product && _product->availableToPurchase; }
  bool IsInitialized() const { return _initialized; }

 protected:
  bool _initialized = false;
  std::optional<services::Product> _product;
  PurchaseCallback _purchaseCallback;
};

class TovuInAppPurchaseUiButton : public TovuInAppPurchaseInvolved {
 public:
  engine::Ref<engine::ui::Button> button;
  engine::Ref<engine::ui::Button> button2;
  engine::Ref<engine::SceneObject> uiWhenAvailable;
  engine::Ref<engine::ui::Text> priceText;
  bool disabled = false;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void SetProduct(const services::Product& p, PurchaseCallback purchaseCallback) override;
  void DisableUi();
  void EnableUi();

 private:
  static engine::Task<> RegisterWhenReady(engine::Ref<TovuInAppPurchaseUiButton> self);
  static engine::Task<> UnregisterWhenReady(engine::Ref<TovuInAppPurchaseUiButton> self);
  void SetInteractable(bool on);
};

}  // namespace tovu
