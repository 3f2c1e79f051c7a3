#include "game/ui/VSUiLoader.hpp"

#include "core/TovuLog.hpp"
#include "engine/Engine.hpp"
#include "engine/SceneObject.hpp"
#include "game/ui/VSGameSettings.hpp"
#include "game/ui/VSUiController.hpp"

namespace vs {

void VSUiLoader::SubsystemRegistration() {
  // The loader's last-priority list runs Initialize (added by the composition root), after
  // the normal-priority VSGameSettings has loaded its asset.
  tovu::TovuLog::Log("VSUiLoader", "SubsystemRegistration");
}

VSUiController* VSUiLoader::Initialize() {
  VSGameSettings* settings = VSGameSettings::ExistingInstance();
  if (!settings || !settings->vsGameSettingsSo) {
    tovu::TovuLog::LogError("VSUiLoader",
                            "VSGameSettings not loaded: the UI controller is not created");
    return nullptr;
  }
  // An unknown template is reported by Instantiate itself.
  engine::SceneObject* copy =
      engine::Engine::Get().Instantiate(settings->vsGameSettingsSo->uiControllerTemplate);
  if (!copy) return nullptr;
  auto* controller = copy->GetComponent<VSUiController>();
  if (!controller) {
    tovu::TovuLog::LogError("VSUiLoader",
                            "Template " + settings->vsGameSettingsSo->uiControllerTemplate.name +
                                " has no VSUiController");
    engine::Destroy(*copy);
    return nullptr;
  }
  controller->Init();
  return controller;
}

}  // namespace vs
