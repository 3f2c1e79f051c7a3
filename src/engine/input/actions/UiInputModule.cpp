/*
 * The map is looked up afresh at each enable and disable, and a missing asset or map is skipped.
 */
#include "engine/input/actions/UiInputModule.hpp"

namespace engine::input {

InputActionMap* UiInputModule::UiMap() const {
  return actionsAsset ? actionsAsset->FindActionMap(kMapName) : nullptr;
}

void UiInputModule::OnEnable() {
  if (InputActionMap* map = UiMap()) map->Enable();
}

void UiInputModule::OnDisable() {
  if (InputActionMap* map = UiMap()) map->Disable();
}

}  // namespace engine::input
