#include "game/boss/VSFightTap.hpp"

#include <SDL.h>

#include "engine/input/GamepadSystem.hpp"
#include "engine/input/InputSystem.hpp"
#include "game/gameplay/VSGamepadTankInput.hpp"
#include "game/gameplay/VSKeyboardTankInput.hpp"

namespace vs {

bool VSFightTap::WentDown() {
  if (auto* input = engine::InputSystem::Current()) {
    if (input->PrimaryPointer().pressedThisFrame || input->GetKeyDown(SDLK_SPACE)) return true;
    for (const SDL_Keycode key : VSKeyboardTankInput::LaneKeys)
      if (input->GetKeyDown(key)) return true;
  }
  if (auto* pad = engine::GamepadSystem::Current()) {
    if (pad->GetButtonDown(SDL_CONTROLLER_BUTTON_A)) return true;
    for (const SDL_GameControllerButton button : VSGamepadTankInput::LaneButtons)
      if (pad->GetButtonDown(button)) return true;
  }
  return false;
}

}  // namespace vs
