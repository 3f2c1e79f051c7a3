#include "content/game/GameInput.hpp"

#include "core/TovuLog.hpp"
#include "engine/Resources.hpp"
#include "engine/Scene.hpp"
#include "engine/SceneObject.hpp"
#include "engine/input/actions/UiEventSystem.hpp"
#include "engine/input/actions/UiInputModule.hpp"
#include "game/gameplay/VSGamepadTankInput.hpp"
#include "game/gameplay/VSKeyboardTankInput.hpp"
#include "game/gameplay/VSPlayerTankInputSystem.hpp"
#include "game/gameplay/ZRGameManager.hpp"
#include "game/gameplay/ZRGameManagerSO.hpp"
#include "input/PointerInputManager.hpp"
#include "input/TovuGestureController.hpp"
#include "input/TovuInputDelayStarter.hpp"

namespace content {

namespace {

using namespace engine;

// The pointer bindings make their action collection only when they wake, which in a scene being
// built is when the scene loads. This hands its asset to the UI input module then, well before
// the starter switches the module on. It sits after the bindings, so it wakes after them.
class UiActionsFromPointerControls : public Component {
 public:
  Ref<input::UiInputModule> module;
  Ref<tovu::PointerInputManager> pointer;

  void Awake() override {
    if (!module || !pointer) return;
    if (!pointer->Controls()) {
      tovu::TovuLog::LogError(
          "GameInput",
          "the pointer bindings have no controls: the UI input module gets no actions");
      return;
    }
    module->actionsAsset = pointer->Controls()->SharedAsset();
  }
};

// A component that is in the scene but switched off until the starter turns it on.
template <class T>
T* AddDisabled(SceneObject& object) {
  T* component = object.AddComponent<T>();
  component->SetEnabled(false);
  return component;
}

vs::ZRGameManagerSO* GameplaySettings() {
  if (vs::ZRGameManager::HasInstance())
    if (vs::ZRGameManagerSO* settings = vs::ZRGameManager::Instance()->Settings()) return settings;
  return Resources::Load<vs::ZRGameManagerSO>(vs::ZRGameManagerSO::AssetName);
}

}  // namespace

GameInputParts AddGameInput(Scene& scene) {
  GameInputParts parts;
  SceneObject& root = scene.CreateObject("GameInput");
  // Asleep while it is put together, so everything wakes in order.
  root.SetActive(false);

  SceneObject& events = root.CreateChild("EventSystem");
  parts.eventSystem = AddDisabled<input::UiEventSystem>(events);
  parts.uiInputModule = AddDisabled<input::UiInputModule>(events);

  SceneObject& pointer = root.CreateChild("PointerInput");
  parts.pointerInput = AddDisabled<tovu::PointerInputManager>(pointer);

  SceneObject& gestures = root.CreateChild("GestureController");
  parts.gestures = AddDisabled<tovu::TovuGestureController>(gestures);
  parts.gestures->inputManager = parts.pointerInput;

  SceneObject& start = root.CreateChild("InputDelayStarter");
  auto* wiring = start.AddComponent<UiActionsFromPointerControls>();
  wiring->module = parts.uiInputModule;
  wiring->pointer = parts.pointerInput;
  parts.starter = start.AddComponent<tovu::TovuInputDelayStarter>();
  parts.starter->eventSystem = parts.eventSystem;
  parts.starter->uiInputModule = parts.uiInputModule;
  parts.starter->controller = parts.gestures;
  parts.starter->pointerInput = parts.pointerInput;

  vs::ZRGameManagerSO* settings = GameplaySettings();
  vs::VSPlayerTankInputSystem* mapping = settings ? settings->tanksInputSystem.Get() : nullptr;
  if (!mapping) {
    mapping =
        root.CreateChild("VSPlayerTankInputSystem").AddComponent<vs::VSPlayerTankInputSystem>();
    if (settings) settings->tanksInputSystem = mapping;
  }
  parts.tankInput = mapping;
  parts.keyboard = mapping->GetComponent<vs::VSKeyboardTankInput>();
  if (!parts.keyboard) parts.keyboard = mapping->Owner().AddComponent<vs::VSKeyboardTankInput>();
  parts.gamepad = mapping->GetComponent<vs::VSGamepadTankInput>();
  if (!parts.gamepad) parts.gamepad = mapping->Owner().AddComponent<vs::VSGamepadTankInput>();

  root.SetActive(true);
  return parts;
}

}  // namespace content
