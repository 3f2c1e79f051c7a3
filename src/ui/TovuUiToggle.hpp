#pragma once
// A two-state button: each click flips the state, shows the state's sprite and tells
// handleState. Listeners hear the new value before it is stored, so StateToggle() read from a
// listener still gives the old one.
#include <memory>

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Sprite.hpp"
#include "ui/TovuEventHandle.hpp"

namespace tovu {

class TovuUiToggle : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> imageController;
  std::shared_ptr<engine::ui::Sprite> onToggle;
  std::shared_ptr<engine::ui::Sprite> offToggle;
  TovuEventHandleBool handleState;

  bool StateToggle() const { return stateToggle; }
  void SetStateToggle(bool value) {
    handleState.Invoke(value);
    stateToggle = value;
    if (imageController) imageController->sprite = value ? onToggle : offToggle;
  }
  // Bound to the button's click.
  void Click() { SetStateToggle(!stateToggle); }

 private:
  bool stateToggle = false;
};

}  // namespace tovu
