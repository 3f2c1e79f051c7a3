/*
 * Ties a purchase button to the purchase controller while the component is enabled. Enabling it
 * starts a task that polls until the controller exists, then registers the component and hooks the
 * clicks of both buttons; disabling it starts the mirror task that undoes this. The product
 * arrives through SetProduct, which accepts it only if its id equals productIdForBuy, and a click
 * then passes that id to the stored callback. Both tasks read the disabled flag after a wait to
 * see whether they are still wanted.
 */
#include "monetisation/TovuInAppPurchaseUiButton.hpp"

#include <utility>

#include "core/TovuLog.hpp"
#include "engine/Waits.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "monetisation/TovuInAppController.hpp"
#include "monetisation/TovuPurchaseProcessor.hpp"

namespace tovu {

// SetProduct compares ids exactly, so white space left around the id would make it refuse the
// product: " coins " becomes "coins".
void TovuInAppPurchaseInvolved::Start() { productIdForBuy = TovuTrimmedId(productIdForBuy); }

void TovuInAppPurchaseInvolved::SetProduct(const services::Product& p,
                                           PurchaseCallback purchaseCallback) {
  // Cleared first, so a product with the wrong id leaves the component uninitialised and
  // OnStartPurchase does nothing, even though the product and callback have already been replaced.
  _initialized = false;
  _product = p;
  _purchaseCallback = std::move(purchaseCallback);
  if (productIdForBuy != ProductID()) {
    TovuLog::LogError("TovuInAppPurchaseInvolved",
                      "product id error " + productIdForBuy + " != " + ProductID());
    return;
  }
  _initialized = true;
}

void TovuInAppPurchaseInvolved::OnStartPurchase() {
  if (!_initialized || !AvailableToPurchase() || !_purchaseCallback) return;
  const std::string id = ProductID();
  if (id.empty()) return;
  _purchaseCallback(id);
}

// ---- the button ------------------------------------------------------------------------------

void TovuInAppPurchaseUiButton::Start() {
  // The id is taken as set, not trimmed.
  if (!_initialized) DisableUi();
  // Scenes built in code set the fields after the component is added, so the first
  // registration waits for the first frame, when they are all in place.
  disabled = false;
  RegisterWhenReady(engine::Ref<TovuInAppPurchaseUiButton>(this)).Forget();
}

void TovuInAppPurchaseUiButton::SetInteractable(bool on) {
  if (button) button->interactable = on;
  if (button2) button2->interactable = on;
}

void TovuInAppPurchaseUiButton::DisableUi() {
  if (uiWhenAvailable) uiWhenAvailable->SetActive(false);
  if (priceText) priceText->text.clear();
  SetInteractable(false);
}

void TovuInAppPurchaseUiButton::EnableUi() {
  if (uiWhenAvailable) uiWhenAvailable->SetActive(true);
  SetInteractable(true);
}

void TovuInAppPurchaseUiButton::SetProduct(const services::Product& p,
                                           PurchaseCallback purchaseCallback) {
  TovuInAppPurchaseInvolved::SetProduct(p, std::move(purchaseCallback));
  if (!_initialized) {
    DisableUi();
    return;
  }
  EnableUi();
  // Invariant notation, no currency sign: "0.99".
  if (priceText) priceText->text = p.metadata.localizedPrice;
  // Has to follow EnableUi, which has just made both buttons interactable; a product that is not
  // available keeps its price on show but cannot be clicked.
  SetInteractable(p.availableToPurchase);
  if (p.availableToPurchase && p.definition.type == services::ProductType::NonConsumable && button)
    button->Owner().SetActive(!p.HasReceipt());
}

void TovuInAppPurchaseUiButton::OnEnable() {
  disabled = false;
  if (!Started()) return;  // Start registers
  RegisterWhenReady(engine::Ref<TovuInAppPurchaseUiButton>(this)).Forget();
}

void TovuInAppPurchaseUiButton::OnDisable() {
  disabled = true;
  UnregisterWhenReady(engine::Ref<TovuInAppPurchaseUiButton>(this)).Forget();
}

// Static and holding a Ref instead of using this, because the component can be destroyed during a
// wait; the Ref is tested again before each use that follows one.
engine::Task<> TovuInAppPurchaseUiButton::RegisterWhenReady(
    engine::Ref<TovuInAppPurchaseUiButton> self) {
  using Click = engine::Delegate<void()>;
  while (self) {
    if (TovuInAppController::HasInstance()) {
      if (!self->disabled && self->IsActiveAndEnabled()) {
        TovuInAppController::Instance()->RegisterUi(*self);
        // UnregisterWhenReady builds its delegate from the same method and the same base pointer
        // to remove this one, so the two bindings must change together.
        auto click = Click::Bind<&TovuInAppPurchaseInvolved::OnStartPurchase>(
            static_cast<TovuInAppPurchaseInvolved*>(self.Get()));
        if (self->button) self->button->onClick.Add(click);
        if (self->button2) self->button2->onClick.Add(click);
      }
      co_return;
    }
    co_await engine::wait::Milliseconds(5);
    if (!self || self->disabled || !self->IsActiveAndEnabled()) co_return;
  }
}

engine::Task<> TovuInAppPurchaseUiButton::UnregisterWhenReady(
    engine::Ref<TovuInAppPurchaseUiButton> self) {
  using Click = engine::Delegate<void()>;
  while (self) {
    if (TovuInAppController::HasInstance()) {
      auto click = Click::Bind<&TovuInAppPurchaseInvolved::OnStartPurchase>(
          static_cast<TovuInAppPurchaseInvolved*>(self.Get()));
      if (self->button) self->button->onClick.Remove(click);
      if (self->button2) self->button2->onClick.Remove(click);
      TovuInAppController::Instance()->UnRegisterUi(*self);
      co_return;
    }
    co_await engine::wait::Milliseconds(5);
    // Enabled again during the wait, so the removal is no longer wanted.
    if (!self || !self->disabled) co_return;
  }
}

}  // namespace tovu
