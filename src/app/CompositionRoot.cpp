#include "app/CompositionRoot.hpp"

#include <memory>
#include <string>

#include "content/Scenes.hpp"
#include "content/game/HouseAdsUi.hpp"
#include "content/game/StoreDialog.hpp"
#include "core/LmMainThreadDispatcher.hpp"
#include "core/TovuGameCore.hpp"
#include "core/TovuLoader.hpp"
#include "engine/Resources.hpp"
#include "engine/Startup.hpp"
#include "game/gameplay/VSLevelConstruct.hpp"
#include "game/ui/VSGameSettings.hpp"
#include "game/ui/VSUiLoader.hpp"
#include "monetisation/TovuAdController.hpp"
#include "monetisation/TovuInAppController.hpp"
#include "monetisation/TovuMobile.hpp"
#include "services/ads/HouseAds.hpp"
#include "services/purchases/DesktopStore.hpp"
#include "services/purchases/ProductCatalog.hpp"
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

// The desktop stand-ins for the mobile-services library and the purchase service: house ads
// and the store dialog, both drawn by the game on canvases of their own.
void InstallAdsAndPurchases() {
  auto ads = std::make_shared<services::HouseAds>();
  std::weak_ptr<services::HouseAds> weakAds = ads;
  ads->SetEnsureView([weakAds] {
    if (auto live = weakAds.lock()) content::game::HouseAdsUi::Ensure(live);
  });
  services::IAdsService::Install(ads);
  const auto* catalog =
      engine::Resources::Load<services::ProductCatalog>(services::ProductCatalog::AssetName);
  auto store =
      std::make_shared<services::DesktopStore>(catalog ? &catalog->products : nullptr, nullptr);
  std::weak_ptr<services::DesktopStore> weakStore = store;
  store->SetOpenDialog([weakStore](const services::DesktopStore::DialogRequest& request) {
    content::game::StoreDialog::Open(weakStore, request);
  });
  services::IPurchaseService::Install(store);
}

// What starts behind the splash, by the loader's lists. Each list runs in the order of the
// lines here. Systems that do not exist yet get their line when they arrive:
//   analytics factories: the Adjust and GameAnalytics providers;
//   first priority:      the window manager, the user settings;
//   last priority:       the level construct, the game UI loader;
//   in-game systems:     the daily rewards.
// The splash screen joins the progress-text list by itself once it is on screen.
void RegisterLoaderSystems() {
  tovu::TovuLoader::ResetLists();
  tovu::TovuLoader::SystemsInitializeFuncListFirstPriority->push_back(
      &tovu::TovuMobile::Initialize);
  tovu::TovuLoader::SystemsInitializeFuncList->push_back(&vs::VSGameSettings::Initialize);
  tovu::TovuLoader::SystemsInitializeFuncList->push_back(&tovu::TovuAdController::StartAd);
  tovu::TovuLoader::SystemsInitializeFuncList->push_back(&tovu::TovuInAppController::Initialize);
  tovu::TovuLoader::SystemsInitializeFuncListLastPriority->push_back(
      &vs::VSLevelConstruct::Initialize);
  tovu::TovuLoader::SystemsInitializeFuncListLastPriority->push_back(
      [] { vs::VSUiLoader::Initialize(); });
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
  startup.Add(StartupPhase::SubsystemRegistration, &InstallAdsAndPurchases);
  startup.Add(StartupPhase::SubsystemRegistration, &RegisterLoaderSystems);
  startup.Add(StartupPhase::SubsystemRegistration, &tovu::TovuMobile::SubsystemRegistration);
  startup.Add(StartupPhase::SubsystemRegistration, &vs::VSGameSettings::SubsystemRegistration);
  startup.Add(StartupPhase::SubsystemRegistration, &tovu::TovuAdController::SubsystemRegistration);
  startup.Add(StartupPhase::SubsystemRegistration,
              &tovu::TovuInAppController::SubsystemRegistration);
  startup.Add(StartupPhase::SubsystemRegistration, &vs::VSLevelConstruct::SubsystemRegistration);
  startup.Add(StartupPhase::SubsystemRegistration, &vs::VSUiLoader::SubsystemRegistration);

  startup.Add(StartupPhase::AfterAssembliesLoaded, &tovu::TovuGameCore::AfterAssembliesLoaded);

  startup.Add(StartupPhase::BeforeSplashScreen, &tovu::TovuGameCore::BeforeSplashScreen);

  startup.Add(StartupPhase::BeforeSceneLoad, &tovu::TovuGameCore::BeforeSceneLoad);

  startup.Add(StartupPhase::AfterSceneLoad, &tovu::TovuGameCore::AfterSceneLoad);
}

}  // namespace app
