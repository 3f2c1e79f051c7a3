#include "app/CompositionRoot.hpp"

#include "content/DemoScene.hpp"
#include "content/Scenes.hpp"
#include "core/TovuGameCore.hpp"
#include "engine/Engine.hpp"
#include "engine/Startup.hpp"

namespace app {

const char* FirstSceneName() { return content::FirstSceneName(); }

void Compose(engine::Startup& startup) {
  content::RegisterScenes();
  content::RegisterDemoScene();

  // Every system's start-up hooks, by phase, in the order each phase runs them.
  using engine::StartupPhase;
  startup.Add(StartupPhase::SubsystemRegistration, &tovu::TovuGameCore::SubsystemRegistration);

  startup.Add(StartupPhase::AfterAssembliesLoaded, &tovu::TovuGameCore::AfterAssembliesLoaded);

  startup.Add(StartupPhase::BeforeSplashScreen, &tovu::TovuGameCore::BeforeSplashScreen);

  startup.Add(StartupPhase::BeforeSceneLoad, &tovu::TovuGameCore::BeforeSceneLoad);

  startup.Add(StartupPhase::AfterSceneLoad, &tovu::TovuGameCore::AfterSceneLoad);
}

}  // namespace app
