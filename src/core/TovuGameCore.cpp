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

// One process runs engine after engine in tests: each run starts from a fresh core.
void TovuGameCore::HookReset() {
  engine::Engine::AddResetHook([] {
    _sInstance = nullptr;
    _sState = CoreState::Unknown;
    isDebugBuild = true;
  });
}

void TovuGameCore::SetState(CoreState state) {
  HookReset();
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
  HookReset();
  isDebugBuild = VARDO_DEBUG_BUILD != 0;
  Log("SubsystemRegistration");
  _sState = CoreState::Starting;  // directly: no "State:" line for this one
  TovuSceneManager::Init();
}

void TovuGameCore::AfterAssembliesLoaded() { Log("AfterAssembliesLoaded"); }

void TovuGameCore::BeforeSplashScreen() { Log("BeforeSplashScreen"); }

void TovuGameCore::AfterSceneLoad() { Log("AfterSceneLoad"); }

void TovuGameCore::InitInstance() {
  HookReset();
  auto& engine = engine::Engine::Get();
  engine::SceneObject& object = engine.CreateObject(ObjectName);
  _sInstance = object.AddComponent<TovuGameCore>();
  engine.DontDestroyOnLoad(object);
}

void TovuGameCore::SetLoadedAllSystems() {
  if (_sState == CoreState::LoadedWaitSystems) SetState(CoreState::LoadedAllSystems);
}

engine::Task<> TovuGameCore::WaitLoadAll() {
  co_await engine::wait::Until([] { return _sState == CoreState::LoadedAllSystems; });
}

void TovuGameCore::Awake() { _dontSave = true; }

}  // namespace tovu
