#include "app/PurchaseDriver.hpp"

#include "content/game/StoreDialog.hpp"
#include "engine/Log.hpp"
#include "monetisation/TovuInAppController.hpp"

namespace app {

void PurchaseDriver::EndFrame() {
  auto* controller = tovu::TovuInAppController::ExistingInstance();
  if (!controller || !controller->Initialized()) return;
  if (step_ == Step::Waiting) {
    const auto processors = controller->tovuPurchaseProcessors.find(productId_);
    if (processors == controller->tovuPurchaseProcessors.end() || processors->second.empty() ||
        controller->PurchaseInProgress() || !controller->Undelivered().empty())
      return;
    engine::Log::Info("Purchase driver: buying " + productId_);
    controller->PurchaseButtonClick(productId_);
    step_ = Step::Clicked;
  } else if (step_ == Step::Clicked) {
    auto* dialog = engine::Engine::Get().FindObjectOfType<content::game::StoreDialog>();
    if (!dialog || !dialog->panel || !dialog->panel->ActiveInHierarchy()) return;
    dialog->Answer(services::DesktopStore::Answer::Buy);
    step_ = Step::Answered;
  }
}

}  // namespace app
