#include "game/boss/VSFightTap.hpp"

#include "engine/input/GamepadSystem.hpp"
#include "engine/input/InputSystem.hpp"
#include "game/gameplay/VSGamepadTankInput.hpp"
#include "game/gameplay/VSKeyboardTankInput.hpp"

namespace vs {

bool VSFightTap::WentDown() {
  if (auto* input = engine::InputSystem::Current()) {
    if (input->PrimaryPointer().pressedThisFrame || input->GetKeyDown(engine::Key::Space))
      return true;
    for (const engine::Key key : VSKeyboardTankInput::LaneKeys)
      if (input->GetKeyDown(key)) return true;
  }
  if (auto* pad = engine::GamepadSystem::Current()) {
    if (pad->GetButtonDown(engine::GamepadButton::A)) return true;
    for (const engine::GamepadButton button : VSGamepadTankInput::LaneButtons)
      if (pad->GetButtonDown(button)) return true;
  }
  return false;
}

}  // namespace vs
