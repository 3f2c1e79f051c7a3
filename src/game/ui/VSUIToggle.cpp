#include "game/ui/VSUIToggle.hpp"

#include "engine/ui/Image.hpp"

namespace vs {

void VSUIToggle::SetCurrentState(bool value) {
  if (thisIcons) thisIcons->sprite = value ? imageOnToggle : imageOffToggle;
  _currentState = value;
  // Raised on every set, so listeners re-apply a setting even when it did not change.
  OnValueChanged.Invoke(value);
}

void VSUIToggle::Click() { SetCurrentState(!_currentState); }

}  // namespace vs
