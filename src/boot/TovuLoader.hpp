#pragma once
// Brings the framework and the game's systems up behind the splash screen, in a fixed order:
// a save/load self-test, analytics, the debug consoles, the registered systems in four
// priority groups, the scene after the splash, the content packets, and finally tells the core
// that everything is loaded and removes itself.
//
// Systems register at subsystem registration, before any scene exists, by adding one entry
// to one of the static lists. The analytics list is gone once analytics have started, and four
// of the lists are gone once the loader is destroyed: registering later is a mistake.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analytics/IAnalyticsProvider.hpp"
#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/RunState.hpp"
#include "engine/Task.hpp"

namespace engine {
class Camera;
class Scene;
}  // namespace engine

namespace tovu {

class TovuPacketLoader;

class TovuLoader : public engine::Component {
 public:
  enum class TovuLoaderState : std::int32_t {
    Unknown = 0,
    LoadingSaveLoad = 1,
    LoadingAnalytics = 2,
    LoadingDebugUi = 3,
    LoadingAdditionalSystems = 4,
    LoadingExternalPackages = 5,  // visited after LoadingAfterSplashScene
    LoadingAfterSplashScene = 6,
    Loaded = 7
  };

  using AnalyticsFactory = tovu::AnalyticsFactory;
  using SystemInitializer = std::function<void()>;
  using StateListener = std::function<void(const std::string&)>;

  // Empty from the start of every run, so registration hooks always find them; each engine
  // run registers afresh (engine/RunState.hpp).
  struct AnalyticsListKey;
  struct FirstPriorityListKey;
  struct NormalListKey;
  struct LastPriorityListKey;
  struct InGameListKey;
  struct StateListenerListKey;
  static constexpr engine::RunOptional<std::vector<AnalyticsFactory>, AnalyticsListKey>
      AnalyticsInitializeFuncList{};
  static constexpr engine::RunOptional<std::vector<SystemInitializer>, FirstPriorityListKey>
      SystemsInitializeFuncListFirstPriority{};
  static constexpr engine::RunOptional<std::vector<SystemInitializer>, NormalListKey>
      SystemsInitializeFuncList{};
  static constexpr engine::RunOptional<std::vector<SystemInitializer>, LastPriorityListKey>
      SystemsInitializeFuncListLastPriority{};
  static constexpr engine::RunOptional<std::vector<SystemInitializer>, InGameListKey>
      SystemsInitializeFuncListInGameSystems{};
  static constexpr engine::RunOptional<std::vector<StateListener>, StateListenerListKey>
      UpdateStateLoaderFuncList{};

  static constexpr const char* StartCounterKey = "Tovu_load_i";
  static constexpr const char* LogColor = "#1a73a3";
  static constexpr const char* LogTag = "[Tovu] loading: ";
  static constexpr const char* ErrorTag = "[Tovu] loading error: ";

  // Authored on the component in the splash scene.
  TovuPacketLoader* packetLoader = nullptr;  // a settings asset, kept for the run; may be null
  engine::Ref<engine::Camera> coreCamera;

  TovuLoaderState State() const { return _state; }
  // Logs the state's name, stores it and runs its step; several steps chain inside one call.
  // A value outside the enumeration throws std::out_of_range.
  void SetState(TovuLoaderState value);

  // Hands a progress text to every listener in UpdateStateLoaderFuncList.
  void UpdateStateLoader(const std::string& message);

  static void Log(const std::string& message);
  static void LogError(const std::string& message);

  // Six empty lists again, as at the start of a run.
  static void ResetLists();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void LoadingSaveLoad();
  void LoadingAnalytics();
  static engine::Task<> LoadingDebugUi(engine::Ref<TovuLoader> self);
  static engine::Task<> LoadingAdditionalSystems(engine::Ref<TovuLoader> self);
  static engine::Task<> RunInGameSystem(SystemInitializer action);
  void LoadingAfterSplashScene();
  static engine::Task<> AfterSplashSceneLoaded(engine::Ref<TovuLoader> self, engine::Scene& scene);
  void LoadingExternalPackages();
  void AllPacketLoaded();
  void ListenToPacketLoader(bool listen);

  TovuLoaderState _state = TovuLoaderState::Unknown;
  bool _listeningToPackets = false;
};

// "Unknown", "LoadingSaveLoad", ...; an unknown value throws std::out_of_range.
const char* ToString(TovuLoader::TovuLoaderState state);

}  // namespace tovu
