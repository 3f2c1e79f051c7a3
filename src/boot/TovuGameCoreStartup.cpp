// The core's start-up phases that bring up the framework's first systems (the settings among
// them) and open the splash scene. They sit above the framework, with the loader, since they
// name its systems; the core state they drive stays in core/ for every system to read.
#include <string>

#include "core/TovuGameCore.hpp"
#include "core/TovuMainThreadDispatcherPlayMode.hpp"
#include "core/TovuRootForSingletons.hpp"
#include "core/TovuRoutineQueue.hpp"
#include "core/TovuRoutines.hpp"
#include "core/TovuSceneManager.hpp"
#include "engine/Engine.hpp"
#include "engine/Scene.hpp"
#include "settings/TovuGameSettings.hpp"

namespace tovu {

void TovuGameCore::BeforeSceneLoad() {
  Log("BeforeSceneLoad");
  InitInstance();
  engine::Engine::Get().sceneLoaded += &TovuGameCore::CoreLoaded;
}

void TovuGameCore::CoreLoaded(engine::Scene& /*scene*/, engine::LoadSceneMode /*mode*/) {
  // Only the first scene: later loads must not bring the systems up again.
  engine::Engine::Get().sceneLoaded -= &TovuGameCore::CoreLoaded;
  InitSystems();
  TovuSceneManager::LoadAdditively(
      TovuGameSettingsSo::SplashScreenSceneName,
      [](engine::Scene& splash) {
        Log(splash.Name() + "loaded");
        engine::Engine::Get().SetActiveScene(splash);
      },
      false);
}

void TovuGameCore::InitSystems() {
  TovuRootForSingletons::Initialize();
  if (auto* dispatcher = TovuMainThreadDispatcherPlayMode::Instance())
    dispatcher->GetTransform().SetParent(TovuRootForSingletons::Instance());
  TovuRoutines::InstantiateSingleton(true);
  TovuRoutineQueue::InstantiateSingleton(true);
  TovuGameSettings::InstantiateSingleton(true);
  SetState(CoreState::LoadedWaitSystems);
}

}  // namespace tovu
