#include "core/TovuGameCore.hpp"

#include <string>

#include "core/TovuLog.hpp"
#include "core/TovuSceneManager.hpp"
#include "engine/Engine.hpp"
#include "engine/EnumNames.hpp"
#include "engine/Log.hpp"
#include "engine/SceneObject.hpp"
#include "engine/Waits.hpp"

#ifndef VARDO_DEBUG_BUILD
// Without a definition from the build this counts as a debug build; a value of 0 turns
// isDebugBuild off.
#define VARDO_DEBUG_BUILD 1
#endif

// The names of the enumerations this file names.
template <>
struct engine::EnumNames<tovu::TovuGameCore::CoreState> {
  static constexpr std::string_view type = "CoreState";
  static constexpr engine::EnumName<tovu::TovuGameCore::CoreState> entries[] = {
      {tovu::TovuGameCore::CoreState::Unknown, "Unknown"},
      {tovu::TovuGameCore::CoreState::Starting, "Starting"},
      {tovu::TovuGameCore::CoreState::LoadedWaitSystems, "LoadedWaitSystems"},
      {tovu::TovuGameCore::CoreState::LoadedAllSystems, "LoadedAllSystems"},
  };
};

namespace tovu {

const char* ToString(TovuGameCore::CoreState state) { return engine::NameOf(state).data(); }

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

void TovuGameCore::AfterSceneLoad() { Log("AfterSceneLoad"); }

void TovuGameCore::InitInstance() {
  auto& engine = engine::Engine::Get();
  engine::SceneObject& object = engine.CreateObject(ObjectName);
  _sInstance = object.AddComponent<TovuGameCore>();
  engine.DontDestroyOnLoad(object);
}

void TovuGameCore::SetLoadedAllSystems() {
  // A call while still Starting is ignored, and a repeated call neither changes the state nor logs
  // it again.
  if (_sState == CoreState::LoadedWaitSystems) SetState(CoreState::LoadedAllSystems);
}

engine::Task<> TovuGameCore::WaitLoadAll() {
  // The condition reads only static state, so it can be awaited before the core object exists.
  co_await engine::wait::Until([] { return _sState == CoreState::LoadedAllSystems; });
}

void TovuGameCore::Awake() { _dontSave = true; }

}  // namespace tovu
