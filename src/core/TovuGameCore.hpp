#pragma once
// The first code of the application to run: it hooks the five start-up phases, makes the core
// object that lives for the whole run, brings up the first singletons, opens the splash scene
// and keeps the core state every system reads to know whether start-up is over.
#include <cstdint>
#include <string_view>

#include "engine/Component.hpp"
#include "engine/RunState.hpp"
#include "engine/Scene.hpp"
#include "engine/Task.hpp"

namespace tovu {

class TovuGameCore : public engine::Component {
 public:
  enum class CoreState : std::int32_t {
    Unknown = 0,
    Starting = 1,
    LoadedWaitSystems = 2,
    LoadedAllSystems = 3
  };

  static constexpr const char* ObjectName = "[Tovu] GameCore";
  static constexpr const char* LogTag = "[Tovu] core";
  static constexpr const char* LogColor = "#3399ff";

  static CoreState State() { return _sState; }
  // Stores the state and logs "State:" with its name.
  static void SetState(CoreState state);
  // The core component; null (and an error line) before BeforeSceneLoad has made it.
  static TovuGameCore* Instance();

  // Start-up hooks, in the order the engine runs them. BeforeSceneLoad, CoreLoaded and
  // InitSystems bring up the settings and open the splash, so they live with the start-up
  // chain in boot/TovuGameCoreStartup.cpp; the rest, and the state, are the core's own.
  static void SubsystemRegistration();
  static void AfterAssembliesLoaded();
  static void BeforeSplashScreen();
  static void BeforeSceneLoad();
  static void AfterSceneLoad();
  // The first scene's load notification: runs once, then unsubscribes.
  static void CoreLoaded(engine::Scene& scene, engine::LoadSceneMode mode);

  static void InitInstance();
  static void InitSystems();
  // From the loader once everything is up: LoadedWaitSystems -> LoadedAllSystems, else nothing.
  static void SetLoadedAllSystems();
  // Completes on the first frame (from the next one on) on which the state is LoadedAllSystems.
  static engine::Task<> WaitLoadAll();

  static void Log(std::string_view message);

  // Development build? Set from the build at subsystem registration.
  static constexpr engine::RunValue<bool, TovuGameCore, true> isDebugBuild{};

  // The engine's no-save marks: never saved with a scene, never unloaded as unused. This
  // engine saves and unloads nothing, so the mark is only recorded.
  bool DontSave() const { return _dontSave; }

  void Awake() override;

 private:
  // The run's core, its state and its build flag (engine/RunState.hpp): each engine starts
  // from a fresh core.
  static constexpr engine::RunRef<TovuGameCore> _sInstance{};
  static constexpr engine::RunValue<CoreState, TovuGameCore, CoreState::Unknown> _sState{};
  bool _dontSave = false;
};

// "Unknown", "Starting", ...; an unknown value throws std::out_of_range.
const char* ToString(TovuGameCore::CoreState state);

}  // namespace tovu
