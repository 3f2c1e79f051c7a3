/*
 * Waits frame by frame for the purchase controller, then shows or hides the restore controls by
 * what the platform offers, and passes restore requests on to the controller.
 */
#include "monetisation/TovuInAppRestorePurchases.hpp"

#include "engine/Waits.hpp"
#include "monetisation/TovuInAppController.hpp"

namespace tovu {

void TovuInAppRestorePurchases::Awake() {
  WaitController(engine::Ref<TovuInAppRestorePurchases>(this)).Forget();
}

engine::Task<> TovuInAppRestorePurchases::WaitController(
    engine::Ref<TovuInAppRestorePurchases> self) {
  while (!TovuInAppController::HasInstance()) {
    co_await engine::wait::NextFrame();
    // The component can be destroyed during the wait, and the loop must not go on for it.
    if (!self) co_return;
  }
  if (!self || self->destroyed) co_return;
  self->_tovuInAppController = TovuInAppController::Instance();
  const bool available = self->_tovuInAppController->RestoreAvailableOnPlatform();
  for (auto& o : self->restoreSceneObjects)
    if (o) o->SetActive(available);
}

void TovuInAppRestorePurchases::Restore() {
  if (!_tovuInAppController || !_tovuInAppController->RestoreAvailableOnPlatform()) return;
  _tovuInAppController->RestoreStart([](bool) {});
}

}  // namespace tovu
