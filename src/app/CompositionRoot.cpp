#include "app/CompositionRoot.hpp"

#include <functional>
#include <memory>
#include <string>

#include "content/Scenes.hpp"
#include "core/LmMainThreadDispatcher.hpp"
#include "core/TovuGameCore.hpp"
#include "core/TovuLoader.hpp"
#include "engine/Engine.hpp"
#include "engine/Resources.hpp"
#include "engine/Startup.hpp"
#include "game/dailyrewards/VSDailyReward.hpp"
#include "game/gameplay/VSLevelConstruct.hpp"
#include "game/notifications/VSNotifications.hpp"
#include "game/ui/VSGameSettings.hpp"
#include "game/ui/VSUiLoader.hpp"
#include "monetisation/TovuDailyRewards.hpp"
#include "services/notifications/DbusNotificationPresenter.hpp"
#include "services/notifications/StoredLocalNotifications.hpp"
#include "services/remoteconfig/DesktopRemoteConfig.hpp"
#include "settings/TovuGameSettings.hpp"

namespace app {

namespace {

// The desktop remote configuration: the command line's address, else the settings asset's.
// Its answers reach the main thread through the main-thread dispatcher.
void InstallRemoteConfig(const std::string& commandLineAddress) {
  std::string address = commandLineAddress;
  if (address.empty()) {
    if (const auto* so =
            engine::Resources::Load<tovu::TovuGameSettingsSo>(tovu::TovuGameSettingsSo::AssetName))
      address = so->remoteConfigUrl;
  }
  tovu::TovuGameSettings::SetRemoteConfigService(
      std::make_shared<services::DesktopRemoteConfig>(address, [](std::function<void()> action) {
        tovu::LmMainThreadDispatcher::Enqueue(std::move(action));
      }));
}

// Local notifications: a player's go to the desktop's notification service; a headless run
// (and every test, whose engine is headless) only logs what falls due.
void InstallLocalNotifications(bool headless) {
  std::shared_ptr<services::INotificationPresenter> presenter;
  if (headless || (engine::Engine::Exists() && engine::Engine::Get().Headless()))
    presenter = std::make_shared<services::LoggingNotificationPresenter>();
  else
    presenter = std::make_shared<services::DbusNotificationPresenter>(
        (engine::Resources::Root() / "icons").string(), [](std::function<void()> action) {
          tovu::LmMainThreadDispatcher::Enqueue(std::move(action));
        });
  vs::VSNotifications::SetService(
      std::make_shared<services::StoredLocalNotifications>(std::move(presenter)));
}

// What starts behind the splash, by the loader's lists. Each list runs in the order of the
// lines here. Systems that do not exist yet get their line when they arrive:
//   analytics factories: the Adjust and GameAnalytics providers;
//   first priority:      the window manager, the user settings, the mobile services;
//   normal:              the game's settings, the ad controller, the purchase controller;
//   last priority:       the level construct, the game UI loader.
// The splash screen joins the progress-text list by itself once it is on screen.
void RegisterLoaderSystems() {
  tovu::TovuLoader::ResetLists();
  tovu::TovuLoader::SystemsInitializeFuncList->push_back(&vs::VSGameSettings::Initialize);
  tovu::TovuLoader::SystemsInitializeFuncListLastPriority->push_back(
      &vs::VSLevelConstruct::Initialize);
  tovu::TovuLoader::SystemsInitializeFuncListLastPriority->push_back(
      [] { vs::VSUiLoader::Initialize(); });
  tovu::TovuLoader::SystemsInitializeFuncListInGameSystems->push_back(
      &tovu::TovuDailyRewards::Initialize);
  tovu::TovuLoader::SystemsInitializeFuncListInGameSystems->push_back(
      &vs::VSNotifications::Initialize);
}

}  // namespace

const char* FirstSceneName() { return content::FirstSceneName(); }

void Compose(engine::Startup& startup) { Compose(startup, Options{}); }

void Compose(engine::Startup& startup, const Options& options) {
  content::RegisterScenes();

  // Every system's start-up hooks, by phase, in the order each phase runs them.
  using engine::StartupPhase;
  startup.Add(StartupPhase::SubsystemRegistration, &tovu::TovuGameCore::SubsystemRegistration);
  startup.Add(StartupPhase::SubsystemRegistration,
              [address = options.remoteConfig] { InstallRemoteConfig(address); });
  startup.Add(StartupPhase::SubsystemRegistration,
              [headless = options.headless] { InstallLocalNotifications(headless); });
  startup.Add(StartupPhase::SubsystemRegistration, &RegisterLoaderSystems);
  startup.Add(StartupPhase::SubsystemRegistration, &vs::VSGameSettings::SubsystemRegistration);
  startup.Add(StartupPhase::SubsystemRegistration, &vs::VSLevelConstruct::SubsystemRegistration);
  startup.Add(StartupPhase::SubsystemRegistration, &vs::VSUiLoader::SubsystemRegistration);
  startup.Add(StartupPhase::SubsystemRegistration, &vs::VSDailyReward::SubsystemRegistration);
  startup.Add(StartupPhase::SubsystemRegistration, &tovu::TovuDailyRewards::SubsystemRegistration);

  startup.Add(StartupPhase::AfterAssembliesLoaded, &tovu::TovuGameCore::AfterAssembliesLoaded);

  startup.Add(StartupPhase::BeforeSplashScreen, &tovu::TovuGameCore::BeforeSplashScreen);

  startup.Add(StartupPhase::BeforeSceneLoad, &tovu::TovuGameCore::BeforeSceneLoad);

  startup.Add(StartupPhase::AfterSceneLoad, &tovu::TovuGameCore::AfterSceneLoad);
}

}  // namespace app
