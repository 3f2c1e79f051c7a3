#include "boot/TovuLoader.hpp"

#include <climits>
#include <type_traits>

#include "analytics/TovuAnalytics.hpp"
#include "core/TovuGameCore.hpp"
#include "core/TovuLog.hpp"
#include "core/TovuRootForSingletons.hpp"
#include "core/TovuRoutines.hpp"
#include "core/TovuSceneManager.hpp"
#include "engine/Engine.hpp"
#include "engine/EnumNames.hpp"
#include "engine/KeyValueStore.hpp"
#include "engine/SceneObject.hpp"
#include "engine/UnexpectedEnum.hpp"
#include "engine/Waits.hpp"
#include "engine/render/Camera.hpp"
#include "settings/TovuGameSettings.hpp"
#include "ui/TovuEventHandle.hpp"
#include "ui/TovuPacketLoader.hpp"

// The loader's states by name.
template <>
struct engine::EnumNames<tovu::TovuLoader::TovuLoaderState> {
  using State = tovu::TovuLoader::TovuLoaderState;
  static constexpr std::string_view type = "TovuLoaderState";
  static constexpr engine::EnumName<State> entries[] = {
      {State::Unknown, "Unknown"},
      {State::LoadingSaveLoad, "LoadingSaveLoad"},
      {State::LoadingAnalytics, "LoadingAnalytics"},
      {State::LoadingDebugUi, "LoadingDebugUi"},
      {State::LoadingAdditionalSystems, "LoadingAdditionalSystems"},
      {State::LoadingExternalPackages, "LoadingExternalPackages"},
      {State::LoadingAfterSplashScene, "LoadingAfterSplashScene"},
      {State::Loaded, "Loaded"},
  };
};

namespace tovu {

namespace {

using State = TovuLoader::TovuLoaderState;

// Consoles live as long as the singletons do, so they sit under the same root.
void InstantiateUnderRoot(const engine::TemplateRef& console) {
  engine::SceneObject* object = engine::Engine::Get().Instantiate(console);
  if (!object) return;  // the engine has said which template is missing
  TovuRootForSingletons::Initialize();
  object->GetTransform().SetParent(TovuRootForSingletons::Instance(), true);
}

// A copy, so an entry that registers another one cannot pull the list from under the loop.
template <class List>
auto Entries(const List& list) {
  using Copy = std::decay_t<decltype(*list)>;
  return list ? *list : Copy{};
}

}  // namespace

const char* ToString(TovuLoader::TovuLoaderState state) { return engine::NameOf(state).data(); }

void TovuLoader::ResetLists() {
  AnalyticsInitializeFuncList.emplace();
  SystemsInitializeFuncListFirstPriority.emplace();
  SystemsInitializeFuncList.emplace();
  SystemsInitializeFuncListLastPriority.emplace();
  SystemsInitializeFuncListInGameSystems.emplace();
  UpdateStateLoaderFuncList.emplace();
}

void TovuLoader::Log(const std::string& message) {
  if (TovuGameCore::isDebugBuild) TovuLog::Log(LogColor, LogTag, message);
}

void TovuLoader::LogError(const std::string& message) { TovuLog::LogError(ErrorTag, message); }

void TovuLoader::Awake() { Log("Awake"); }

void TovuLoader::Start() { Log("Start"); }

void TovuLoader::Update() {
  if (TovuGameCore::State() != TovuGameCore::CoreState::LoadedWaitSystems) return;
  if (!TovuGameSettings::HasInstance()) {
    Log("wait settings instance");
    return;
  }
  TovuGameSettings* settings = TovuGameSettings::Instance();
  if (!settings->tovuGameSettingsSo) {
    Log("wait settings resource");
    return;
  }
  if (_state != State::Unknown) return;  // the states move on by themselves
  if (coreCamera) coreCamera->backgroundColor = settings->tovuGameSettingsSo->splashScreenColor;
  SetState(State::LoadingSaveLoad);
}

void TovuLoader::OnDestroy() {
  ListenToPacketLoader(false);
  AnalyticsInitializeFuncList.reset();
  SystemsInitializeFuncListFirstPriority.reset();
  SystemsInitializeFuncList.reset();
  UpdateStateLoaderFuncList.reset();
}

void TovuLoader::UpdateStateLoader(const std::string& message) {
  for (const auto& listener : Entries(UpdateStateLoaderFuncList))
    if (listener) listener(message);
}

void TovuLoader::SetState(TovuLoaderState value) {
  const std::string_view name = engine::FindName(value);
  Log(name.empty() ? std::to_string(static_cast<std::int32_t>(value)) : std::string(name));
  _state = value;
  switch (value) {
    case State::Unknown:
      return;
    case State::LoadingSaveLoad:
      LoadingSaveLoad();
      return;
    case State::LoadingAnalytics:
      LoadingAnalytics();
      return;
    case State::LoadingDebugUi:
      LoadingDebugUi(engine::Ref<TovuLoader>(this)).Forget();
      return;
    case State::LoadingAdditionalSystems:
      LoadingAdditionalSystems(engine::Ref<TovuLoader>(this)).Forget();
      return;
    case State::LoadingAfterSplashScene:
      LoadingAfterSplashScene();
      return;
    case State::LoadingExternalPackages:
      LoadingExternalPackages();
      return;
    case State::Loaded:
      TovuGameCore::SetLoadedAllSystems();
      engine::Destroy(Owner(), 0.1f);
      return;
  }
  engine::ThrowUnexpectedEnum("TovuLoaderState", static_cast<std::int32_t>(value), "value");
}

void TovuLoader::LoadingSaveLoad() {
  Log("LoadingSaveLoad start");
  engine::KeyValueStore* store = engine::Engine::Get().Store();
  if (!store) {
    LogError("LoadingSaveLoad: the engine has no key/value store");
  } else {
    const int previous = store->LoadInt(StartCounterKey, 0);
    const int i = previous == INT_MAX ? INT_MAX : previous + 1;  // a corrupt counter stays put
    Log("LoadingSaveLoad i:" + std::to_string(i));
    store->SaveInt(StartCounterKey, i);
    const int r = store->LoadInt(StartCounterKey, 0);
    if (r == i)
      Log("LoadingSaveLoad save load:" + std::to_string(r));
    else
      LogError("LoadingSaveLoad save load error:" + std::to_string(i) + "!=" + std::to_string(r));
  }
  SetState(State::LoadingAnalytics);
}

void TovuLoader::LoadingAnalytics() {
  auto providers = std::make_shared<TovuAnalytics::ProviderList>();
  for (const auto& factory : Entries(AnalyticsInitializeFuncList)) {
    if (!factory) continue;
    if (auto provider = factory())
      providers->push_back(std::move(provider));
    else
      LogError("an analytics factory made no provider; it is left out");
  }
  AnalyticsInitializeFuncList.reset();
  TovuAnalytics::Initialize(TovuAnalytics::Consent(), providers);
  SetState(State::LoadingDebugUi);
}

engine::Task<> TovuLoader::LoadingDebugUi(engine::Ref<TovuLoader> self) {
  // The splash raises the flag once its logo or video is on screen.
  for (;;) {
    if (!self) co_return;
    if (TovuGameSettings::HasInstance() && TovuGameSettings::Instance()->splashScreenLoaded) break;
    co_await engine::wait::Frames(5);
  }
  if (const TovuGameSettingsSo* so = TovuGameSettings::Instance()->tovuGameSettingsSo) {
    const bool debug = TovuGameCore::isDebugBuild;
    const bool debugConsole = debug ? so->debugConsoleInDebug : so->debugConsoleInRelease;
    const bool fpsConsole = debug ? so->fpsConsoleInDebug : so->fpsConsoleInRelease;
    if (fpsConsole && so->fpsConsoleTemplate) InstantiateUnderRoot(so->fpsConsoleTemplate);
    if (debugConsole && so->debugConsoleTemplate) InstantiateUnderRoot(so->debugConsoleTemplate);
  }
  self->SetState(State::LoadingAdditionalSystems);
}

engine::Task<> TovuLoader::RunInGameSystem(SystemInitializer action) {
  action();
  co_await engine::wait::NextFrame();
}

engine::Task<> TovuLoader::LoadingAdditionalSystems(engine::Ref<TovuLoader> self) {
  // An initialiser's error ends this task here, and loading stops with it.
  for (const auto& action : Entries(SystemsInitializeFuncListFirstPriority))
    if (action) action();
  co_await engine::wait::NextFrame();
  for (const auto& action : Entries(SystemsInitializeFuncList))
    if (action) action();
  co_await engine::wait::NextFrame();
  for (const auto& action : Entries(SystemsInitializeFuncListLastPriority))
    if (action) action();
  co_await engine::wait::NextFrame();
  // In-game systems each run on their own; nobody waits for them.
  for (const auto& action : Entries(SystemsInitializeFuncListInGameSystems))
    if (action) RunInGameSystem(action).Forget();
  if (!self) co_return;
  self->SetState(State::LoadingAfterSplashScene);
}

void TovuLoader::LoadingAfterSplashScene() {
  if (TovuRoutines::HasInstance()) TovuRoutines::ToRootForSingletons();
  const TovuGameSettingsSo* so =
      TovuGameSettings::HasInstance() ? TovuGameSettings::Instance()->tovuGameSettingsSo : nullptr;
  if (!so) {
    LogError("LoadingAfterSplashScene: the game settings are gone; no scene to load");
    return;
  }
  engine::Ref<TovuLoader> self(this);
  TovuSceneManager::LoadAdditively(
      so->sceneAfterSplashName,
      [self](engine::Scene& scene) { AfterSplashSceneLoaded(self, scene).Forget(); }, true);
}

engine::Task<> TovuLoader::AfterSplashSceneLoaded(engine::Ref<TovuLoader> self,
                                                  engine::Scene& scene) {
  if (!self) co_return;
  if (self->coreCamera) engine::Destroy(self->coreCamera->Owner());
  engine::Engine::Get().SetActiveScene(scene);
  co_await engine::wait::Frames(5);
  if (!self) co_return;
  self->SetState(State::LoadingExternalPackages);
}

void TovuLoader::ListenToPacketLoader(bool listen) {
  // Only while subscribed: once loading is over the loader never touches the asset again.
  if (!packetLoader || _listeningToPackets == listen) return;
  _listeningToPackets = listen;
  const auto allLoaded = TovuEventHandle<>::Listener::Bind<&TovuLoader::AllPacketLoaded>(this);
  const auto progress = TovuEventHandleString::Listener::Bind<&TovuLoader::UpdateStateLoader>(this);
  if (listen) {
    packetLoader->allPacketLoaded.AddListener(allLoaded);
    packetLoader->handleGlobalProgressState.AddListener(progress);
  } else {
    packetLoader->allPacketLoaded.RemoveListener(allLoaded);
    packetLoader->handleGlobalProgressState.RemoveListener(progress);
  }
}

void TovuLoader::LoadingExternalPackages() {
  if (!packetLoader) {
    UpdateStateLoader("Загрузка...");
    AllPacketLoaded();
    return;
  }
  ListenToPacketLoader(true);
  packetLoader->LoadPacket();
}

void TovuLoader::AllPacketLoaded() {
  ListenToPacketLoader(false);
  TovuSceneManager::Unload(TovuGameSettingsSo::SplashScreenSceneName);
  SetState(State::Loaded);
}

}  // namespace tovu
