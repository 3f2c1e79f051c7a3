#include "core/TovuGameCore.hpp"

#include <string>

#include "core/TovuLog.hpp"
#include "core/TovuMainThreadDispatcherPlayMode.hpp"
#include "core/TovuRootForSingletons.hpp"
#include "core/TovuRoutineQueue.hpp"
#include "core/TovuRoutines.hpp"
#include "core/TovuSceneManager.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/SceneObject.hpp"
#include "engine/UnexpectedEnum.hpp"
#include "engine/Waits.hpp"
#include "settings/TovuGameSettings.hpp"

#ifndef VARDO_DEBUG_BUILD
#define VARDO_DEBUG_BUILD 1
#endif

namespace tovu {

const char* ToString(TovuGameCore::CoreState state) {
  switch (state) {
    case TovuGameCore::CoreState::Unknown:
      return "Unknown";
    case TovuGameCore::CoreState::Starting:
      return "Starting";
    case TovuGameCore::CoreState::LoadedWaitSystems:
      return "LoadedWaitSystems";
    case TovuGameCore::CoreState::LoadedAllSystems:
      return "LoadedAllSystems";
  }
  engine::ThrowUnexpectedEnum("CoreState", static_cast<std::int32_t>(state));
}

void TovuGameCore::SetState(CoreState state) {
  _sState = state;
  Log(std::string("State:") + ToString(state));
}

TovuGameCore* TovuGameCore::Instance() {
  if (!_sInstance) {
    engine::Log::Error("TovuGameCore Instance null");
    return nullptr;
  }
  return _sInstance.Get();
}

void TovuGameCore::Log(std::string_view message) { TovuLog::Log(LogColor, LogTag, message); }

void TovuGameCore::SubsystemRegistration() {
  isDebugBuild = VARDO_DEBUG_BUILD != 0;
  Log("SubsystemRegistration");
  _sState = CoreState::Starting;  // directly: no "State:" line for this one
  TovuSceneManager::Init();
}

void TovuGameCore::AfterAssembliesLoaded() { Log("AfterAssembliesLoaded"); }

void TovuGameCore::BeforeSplashScreen() { Log("BeforeSplashScreen"); }

void TovuGameCore::BeforeSceneLoad() {
  Log("BeforeSceneLoad");
  InitInstance();
  engine::Engine::Get().sceneLoaded += &TovuGameCore::CoreLoaded;
}

void TovuGameCore::AfterSceneLoad() { Log("AfterSceneLoad"); }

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

void TovuGameCore::InitInstance() {
  auto& engine = engine::Engine::Get();
  engine::SceneObject& object = engine.CreateObject(ObjectName);
  _sInstance = object.AddComponent<TovuGameCore>();
  engine.DontDestroyOnLoad(object);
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

void TovuGameCore::SetLoadedAllSystems() {
  if (_sState == CoreState::LoadedWaitSystems) SetState(CoreState::LoadedAllSystems);
}

engine::Task<> TovuGameCore::WaitLoadAll() {
  co_await engine::wait::Until([] { return _sState == CoreState::LoadedAllSystems; });
}

void TovuGameCore::Awake() { _dontSave = true; }

}  // namespace tovu
