/*
 * Shows or hides the owning scene object according to whether the removal of ads has been bought.
 * Both controllers start a task that polls until the ad controller singleton exists and then apply
 * its state once. The first one also subscribes to the purchase event while enabled, and its
 * polling task and the event end in the same handler.
 */
#include "monetisation/TovuAdShowHideButtonController.hpp"

#include "engine/SceneObject.hpp"
#include "engine/Waits.hpp"
#include "monetisation/TovuAdController.hpp"

namespace tovu {

void TovuAdShowHideButtonController::Start() {
  WaitController(engine::Ref<TovuAdShowHideButtonController>(this)).Forget();
}

engine::Task<> TovuAdShowHideButtonController::WaitController(
    engine::Ref<TovuAdShowHideButtonController> self) {
  // Start may run before the ad controller exists. The component can be destroyed while the task
  // is suspended, so the reference is tested after the wait, before anything is read through it.
  while (!TovuAdController::HasInstance()) {
    co_await engine::wait::Milliseconds(5);
    if (!self) co_return;
  }
  if (self && !self->_destroyed)
    self->TovuAdControllerOnAdvertisingPurchased(*TovuAdController::Instance());
}

void TovuAdShowHideButtonController::OnEnable() {
  subscription_ = TovuAdController::onAdvertisingPurchased.Subscribe(
      engine::Delegate<void(TovuAdController&)>::Bind<
          &TovuAdShowHideButtonController::TovuAdControllerOnAdvertisingPurchased>(this));
}

void TovuAdShowHideButtonController::OnDisable() { subscription_.Reset(); }

void TovuAdShowHideButtonController::OnDestroy() {
  _destroyed = true;
  subscription_.Reset();
}

void TovuAdShowHideButtonController::TovuAdControllerOnAdvertisingPurchased(
    TovuAdController& controller) {
  // With the flag at its default false, an unbought state compares false == false and shows the
  // object; after the purchase true == false hides it.
  Owner().SetActive(controller.AdvertisingPurchased() == activeIfAdvertisingPurchased);
}

void TovuAdBuyButtonController::Start() {
  WaitController(engine::Ref<TovuAdBuyButtonController>(this)).Forget();
}

engine::Task<> TovuAdBuyButtonController::WaitController(
    engine::Ref<TovuAdBuyButtonController> self) {
  while (!TovuAdController::HasInstance()) {
    co_await engine::wait::Milliseconds(5);
    if (!self) co_return;
  }
  if (self && !self->_destroyed && TovuAdController::Instance()->AdvertisingPurchased())
    self->Owner().SetActive(false);
}

}  // namespace tovu
