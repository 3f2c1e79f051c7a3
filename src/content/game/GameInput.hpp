#pragma once
// The game scene's input: the UI event system and its input module, the pointer bindings, the
// gesture controller, the delayed starter that switches those four on one after another once
// the scene has settled, the tank input mapping the gameplay manager listens to, and keyboard
// and gamepad play beside it.
#include "engine/Ref.hpp"

namespace engine {
class Scene;
namespace input {
class UiEventSystem;
class UiInputModule;
}  // namespace input
}  // namespace engine

namespace tovu {
class PointerInputManager;
class TovuGestureController;
class TovuInputDelayStarter;
}  // namespace tovu

namespace vs {
class VSGamepadTankInput;
class VSKeyboardTankInput;
class VSPlayerTankInputSystem;
}  // namespace vs

namespace content {

struct GameInputParts {
  engine::Ref<engine::input::UiEventSystem> eventSystem;
  engine::Ref<engine::input::UiInputModule> uiInputModule;
  engine::Ref<tovu::PointerInputManager> pointerInput;
  engine::Ref<tovu::TovuGestureController> gestures;
  engine::Ref<tovu::TovuInputDelayStarter> starter;
  engine::Ref<vs::VSPlayerTankInputSystem> tankInput;
  engine::Ref<vs::VSKeyboardTankInput> keyboard;
  engine::Ref<vs::VSGamepadTankInput> gamepad;
};

// Builds it all under "GameInput" in the scene. The event system, the input module, the pointer
// bindings and the gesture controller start disabled: the starter switches them on. The tank
// input becomes the gameplay settings' mapping, unless those already hold a live one, which is
// then kept and given the keyboard.
GameInputParts AddGameInput(engine::Scene& scene);

}  // namespace content
