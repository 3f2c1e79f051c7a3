#include "app/CompositionRoot.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "analytics/GameAnalyticsProvider.hpp"
#include "analytics/TovuAdjustProvider.hpp"
#include "analytics/TovuAnalytics.hpp"
#include "boot/TovuLoader.hpp"
#include "content/FrameworkUi.hpp"
#include "content/Scenes.hpp"
#include "content/game/HouseAdsUi.hpp"
#include "content/game/StopScreen.hpp"
#include "content/game/StoreDialog.hpp"
#include "core/LmMainThreadDispatcher.hpp"
#include "core/TovuGameCore.hpp"
#include "engine/Application.hpp"
#include "engine/Engine.hpp"
#include "engine/Event.hpp"
#include "engine/KeyValueStore.hpp"
#include "engine/Resources.hpp"
#include "engine/Startup.hpp"
#include "game/dailyrewards/VSDailyReward.hpp"
#include "game/gameplay/VSLevelConstruct.hpp"
#include "game/notifications/VSNotifications.hpp"
#include "game/ui/VSGameSettings.hpp"
#include "game/ui/VSUiLoader.hpp"
#include "monetisation/TovuAdController.hpp"
#include "monetisation/TovuDailyRewards.hpp"
#include "monetisation/TovuInAppController.hpp"
#include "monetisation/TovuMobile.hpp"
#include "services/ads/HouseAds.hpp"
#include "services/analytics/AnalyticsServices.hpp"
#include "services/notifications/StoredLocalNotifications.hpp"
#include "services/purchases/DesktopStore.hpp"
#include "services/purchases/ProductCatalog.hpp"
#include "services/remoteconfig/DesktopRemoteConfig.hpp"
#include "settings/TovuGameSettings.hpp"
#include "settings/TovuUsesGameSettings.hpp"
#include "ui/TovuUiManager.hpp"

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
  tovu::TovuGameSettings::SetRemoteConfigService(std::make_shared<services::DesktopRemoteConfig>(
      address, tovu::LmMainThreadDispatcher::Poster()));
}

// The analytics clients: each keeps what it would send in its outbox in the store, and posts it
// to the collector of the settings asset, or of the remote key, when one is set.
constexpr const char* kCollectorRemoteKey = "tovu.analytics.collector_url";

// The player's "share analytics" switch, as stored (on until they turn it off).
constexpr const char* kShareAnalyticsSetup = "tovu.user.share_analytics";

bool PlayerSharesAnalytics() {
  engine::KeyValueStore* store = engine::Engine::CurrentStore();
  return !store || store->LoadBool(kShareAnalyticsSetup, true);
}

void InstallAnalytics() {
  std::string collector;
  if (const auto* so =
          engine::Resources::Load<tovu::TovuGameSettingsSo>(tovu::TovuGameSettingsSo::AssetName))
    collector = so->analyticsCollectorUrl;
  tovu::TovuAnalytics::SetConsentSource(&PlayerSharesAnalytics);
  auto outboxFor = [&collector](const char* service) {
    return std::make_shared<services::AnalyticsOutbox>(
        services::AnalyticsOutbox::Options{
            .service = service, .collectorUrl = collector, .sharing = &PlayerSharesAnalytics},
        [] { return engine::Engine::CurrentStore(); }, tovu::LmMainThreadDispatcher::Poster());
  };
  auto gameAnalytics = outboxFor("gameanalytics");
  auto adjust = outboxFor("adjust");
  services::AnalyticsServices::SetGameAnalytics(
      std::make_shared<services::OutboxGameAnalytics>(gameAnalytics));
  services::AnalyticsServices::SetAdjust(std::make_shared<services::OutboxAdjust>(adjust));
  services::AnalyticsServices::SetOutboxes(gameAnalytics, adjust);
  // Held by the run, like the outboxes it follows.
  struct RemoteCollectorSubscription {
    engine::Subscription subscription;
  };
  engine::RunSlot<RemoteCollectorSubscription>().subscription =
      tovu::TovuGameSettings::ConfigUpdated.Subscribe([] {
        auto* settings = tovu::TovuGameSettings::ExistingInstance();
        if (!settings) return;
        const std::string url = settings->GetString(kCollectorRemoteKey, "");
        for (auto* outbox : {services::AnalyticsServices::GameAnalyticsOutbox(),
                             services::AnalyticsServices::AdjustOutbox()})
          if (outbox && !url.empty() && url != outbox->CollectorUrl()) outbox->SetCollectorUrl(url);
      });
}

// The switch turned: off stops every provider and forgets what was not sent yet; on starts
// them again at once.
void FollowShareAnalytics(bool share) {
  if (!share)
    for (auto* outbox : {services::AnalyticsServices::GameAnalyticsOutbox(),
                         services::AnalyticsServices::AdjustOutbox()})
      if (outbox) outbox->DropUnsent();
  tovu::TovuAnalytics::SetConsent(share);
}

void InitializeUserSettings() {
  tovu::TovuUsesGameSettings::Initialize();
  if (!engine::Resources::Exists(tovu::TovuUserGameSettingsSo::AssetName)) return;
  auto* so = engine::Resources::Load<tovu::TovuUserGameSettingsSo>(
      tovu::TovuUserGameSettingsSo::AssetName);
  if (auto* setup = so ? so->Find(kShareAnalyticsSetup) : nullptr) {
    setup->StateChange.RemoveListener(&FollowShareAnalytics);  // kept once across runs
    setup->StateChange.AddListener(&FollowShareAnalytics);
  }
}

// Local notifications: a player's go to the platform's notification service while the game runs
// and to the session's timers once it is closed; a headless run (and every test, whose engine
// is headless) only logs what falls due and hands nothing to the session.
void InstallLocalNotifications(bool headless) {
  std::shared_ptr<services::INotificationPresenter> presenter;
  std::shared_ptr<services::ISessionReminders> session;
  if (headless || (engine::Engine::Exists() && engine::Engine::Get().Headless())) {
    presenter = std::make_shared<services::LoggingNotificationPresenter>();
  } else {
    presenter = std::make_shared<services::PlatformNotificationPresenter>();
    std::error_code ec;
    const auto icon = std::filesystem::absolute(
        engine::Resources::Root() / "icons" / (std::string(vs::VSNotifications::IconName) + ".png"),
        ec);
    session = std::make_shared<services::SystemdUserReminders>(ec ? std::string() : icon.string());
  }
  vs::VSNotifications::SetService(std::make_shared<services::StoredLocalNotifications>(
      std::move(presenter), std::move(session)));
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
// lines here:
//   analytics factories: the Adjust and GameAnalytics providers;
//   first priority:      the window manager, the user settings, the mobile services;
//   normal:              the game's settings, the ad controller, the purchase controller;
//   last priority:       the level construct, the game UI loader;
//   in-game systems:     the daily rewards, the daily reminder.
// The splash screen joins the progress-text list by itself once it is on screen.
void RegisterLoaderSystems() {
  tovu::TovuLoader::ResetLists();
  tovu::TovuLoader::AnalyticsInitializeFuncList->push_back(tovu::TovuAdjustProvider::Factory());
  tovu::TovuLoader::AnalyticsInitializeFuncList->push_back(tovu::GameAnalyticsProvider::Factory());
  tovu::TovuLoader::SystemsInitializeFuncListFirstPriority->push_back(
      &tovu::TovuUiManager::Initialize);
  tovu::TovuLoader::SystemsInitializeFuncListFirstPriority->push_back(&InitializeUserSettings);
  tovu::TovuLoader::SystemsInitializeFuncListFirstPriority->push_back(
      &tovu::TovuMobile::Initialize);
  tovu::TovuLoader::SystemsInitializeFuncList->push_back(&vs::VSGameSettings::Initialize);
  tovu::TovuLoader::SystemsInitializeFuncList->push_back(&tovu::TovuAdController::StartAd);
  tovu::TovuLoader::SystemsInitializeFuncList->push_back(&tovu::TovuInAppController::Initialize);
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
  // What the game cannot play without stops it on a screen that says why.
  engine::Application::SetStopScreen(&content::game::ShowStopScreen);
  content::RegisterScenes();
  content::RegisterFrameworkTemplates();

  // Every system's start-up hooks, by phase, in the order each phase runs them.
  using engine::StartupPhase;
  startup.Add(StartupPhase::SubsystemRegistration, &tovu::TovuGameCore::SubsystemRegistration);
  startup.Add(StartupPhase::SubsystemRegistration,
              [address = options.remoteConfig] { InstallRemoteConfig(address); });
  startup.Add(StartupPhase::SubsystemRegistration, &InstallAnalytics);
  startup.Add(StartupPhase::SubsystemRegistration,
              [headless = options.headless] { InstallLocalNotifications(headless); });
  startup.Add(StartupPhase::SubsystemRegistration, &InstallAdsAndPurchases);
  startup.Add(StartupPhase::SubsystemRegistration, &RegisterLoaderSystems);
  startup.Add(StartupPhase::SubsystemRegistration,
              &tovu::TovuAdjustProvider::SubsystemRegistration);
  startup.Add(StartupPhase::SubsystemRegistration,
              &tovu::GameAnalyticsProvider::SubsystemRegistration);
  startup.Add(StartupPhase::SubsystemRegistration, &tovu::TovuUiManager::SubsystemRegistration);
  startup.Add(StartupPhase::SubsystemRegistration,
              &tovu::TovuUsesGameSettings::SubsystemRegistration);
  startup.Add(StartupPhase::SubsystemRegistration, &tovu::TovuMobile::SubsystemRegistration);
  startup.Add(StartupPhase::SubsystemRegistration, &vs::VSGameSettings::SubsystemRegistration);
  startup.Add(StartupPhase::SubsystemRegistration, &tovu::TovuAdController::SubsystemRegistration);
  startup.Add(StartupPhase::SubsystemRegistration,
              &tovu::TovuInAppController::SubsystemRegistration);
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
