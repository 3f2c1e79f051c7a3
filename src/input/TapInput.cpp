/*
 * Fills a TapInput from a gesture's current state and provides the UI test that SwipeInput uses
 * too.
 */
#include "input/TapInput.hpp"

#include "engine/ui/EventSystem.hpp"

namespace tovu {

bool PointerOverUi(engine::Vec2 position) {
  auto* eventSystem = engine::ui::EventSystem::Current();
  // Without a current event system no point counts as over the UI.
  return eventSystem && eventSystem->IsPointerOverUI(position);
}

TapInput::TapInput(std::shared_ptr<const ActiveGesture> gesture)
    : PressPosition(gesture->StartPosition()),
      ReleasePosition(gesture->EndPosition),
      TapDuration(gesture->EndTime - gesture->StartTime()),
      TapDrift(gesture->TravelDistance),
      TimeStamp(gesture->EndTime),
      IsPointerOverUi(PointerOverUi(gesture->EndPosition)),
      RawGesture(std::move(gesture)) {}

}  // namespace tovu
