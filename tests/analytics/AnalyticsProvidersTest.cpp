#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/GameAnalyticsProvider.hpp"
#include "analytics/TovuAdjustProvider.hpp"
#include "analytics/TovuAnalytics.hpp"
#include "analytics/TovuGameAnalyticsWrapper.hpp"
#include "core/TovuGameCore.hpp"
#include "services/analytics/AnalyticsServices.hpp"
#include "services/remoteconfig/FakeRemoteConfig.hpp"
#include "settings/TovuGameSettings.hpp"
#include "support/TestWorld.hpp"

using services::AnalyticsServices;
using testing_support::TestWorld;
using tovu::GameAnalyticsProvider;
using tovu::TovuAdjustProvider;
using tovu::TovuAnalytics;
using tovu::TovuGameAnalyticsWrapper;
using Status = services::GAProgressionStatus;

namespace {

// Gives each test a world with an empty scene, both services faked and switched on, and a token
// set. The debug and verbose flags are global and are put back afterwards.
class AnalyticsProvidersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetVerbose(true);  // the framework's plain lines are written only then
    world.OpenEmptyScene();
    // The fake remote config is in place before the settings singleton is created.
    tovu::TovuGameSettings::SetRemoteConfigService(std::make_shared<services::FakeRemoteConfig>());
    tovu::TovuGameSettings::InstantiateSingleton(true);
    world.Step();
    so.gameAnalyticsEnabled = true;
    so.adjustEnabled = true;
    so.adjustAndroidToken = "token-for-tests";
    // The singleton points at the fixture's own object, so a test can change a setting simply by
    // writing to so.
    tovu::TovuGameSettings::Instance()->tovuGameSettingsSo = &so;
    AnalyticsServices::SetGameAnalytics(gameAnalytics);
    AnalyticsServices::SetAdjust(adjust);
  }
  void TearDown() override {
    AnalyticsServices::Clear();
    tovu::TovuGameCore::isDebugBuild = wasDebug;
    engine::Log::SetVerbose(wasVerbose);
  }

  // Searches everything captured since the last Clear(), so a check that a line is absent may need
  // a Clear() before it.
  bool Logged(const std::string& fragment) { return world.LogCapture().Contains(fragment); }
  // Counts lines, not occurrences: a line holding the fragment twice counts once.
  int CountLogged(const std::string& fragment) {
    int n = 0;
    for (const auto& line : world.LogCapture().Lines())
      if (line.text.find(fragment) != std::string::npos) ++n;
    return n;
  }

  TestWorld world;
  tovu::TovuGameSettingsSo so;
  std::shared_ptr<services::FakeGameAnalytics> gameAnalytics =
      std::make_shared<services::FakeGameAnalytics>();
  std::shared_ptr<services::FakeAdjust> adjust = std::make_shared<services::FakeAdjust>();
  // Read when the fixture is constructed, before SetUp or a test body can change the flag.
  bool wasDebug = tovu::TovuGameCore::isDebugBuild;
  bool wasVerbose = engine::Log::Verbose();
};

TEST_F(AnalyticsProvidersTest, LevelEventsBecomeProgressionEventsQueuedUntilInitialize) {
  GameAnalyticsProvider provider;
  // Raised after the provider is constructed but before Initialize, so the handler is there and
  // the event has to wait in the queue.
  TovuAnalytics::OnGameStarted("level001");
  EXPECT_TRUE(Logged("GameAnalytics NOT initialized queuing event...Start"));
  EXPECT_TRUE(gameAnalytics->calls.empty());

  provider.Initialize(true);
  // The bool selects Complete or Fail, and the float becomes a whole number: 7.9 arrives as 7.
  TovuAnalytics::OnGameFinished("level001", false, 7.9f);
  TovuAnalytics::OnGameFinished("level002", true, 31.0f);
  // Toward zero, and held at the ends of 32 bits rather than wrapped.
  TovuAnalytics::OnGameFinished("level003", false, -2.5f);
  // 3e9 is above the largest 32-bit value, so 2147483647 is expected.
  TovuAnalytics::OnGameFinished("level004", true, 3e9f);
  // The full list also fixes the order: the queued start follows "Initialize" and precedes the
  // events raised later.
  EXPECT_EQ(gameAnalytics->calls,
            (std::vector<std::string>{
                "Initialize", "Progression Start level001", "Progression Fail level001 7",
                "Progression Complete level002 31", "Progression Fail level003 -2",
                "Progression Complete level004 2147483647"}));
  EXPECT_TRUE(Logged("GameAnalytics initialized, tracking pending events: 1"));
  EXPECT_TRUE(Logged("Sending event Fail to GameAnalytics"));
  EXPECT_EQ(CountLogged("Sending event Start"), 0) << "the queued start goes out without a line";
  EXPECT_NE(engine::Engine::Get().FindObject("GameAnalytics"), nullptr);
}

TEST_F(AnalyticsProvidersTest, EachProviderSubscribesItsHandlersOnceAndRemovesThemAgain) {
  {
    GameAnalyticsProvider provider;
    EXPECT_EQ(TovuAnalytics::OnGameStartedEvent.Count(), 1u);
    // GameAnalytics takes no events with properties, so this count rises to 1 only with the Adjust
    // provider. Both providers listen for progress, hence the 2 below.
    EXPECT_EQ(TovuAnalytics::OnTrackCustomEventWithProperties.Count(), 0u);
    TovuAdjustProvider adjustProvider;
    EXPECT_EQ(TovuAnalytics::OnTrackCustomEventWithProperties.Count(), 1u);
    EXPECT_EQ(TovuAnalytics::OnTrackProgressEvent.Count(), 2u);
  }
  // Providers live for the run: their handlers stay until taken out by name.
  GameAnalyticsProvider::UnregisterEvents();
  // Both providers have gone out of scope by now; the removal is static and needs no instance.
  TovuAdjustProvider::UnregisterEvents();
  EXPECT_EQ(TovuAnalytics::OnGameStartedEvent.Count(), 0u);
  EXPECT_EQ(TovuAnalytics::OnAppResumeEvent.Count(), 0u);
  EXPECT_EQ(TovuAnalytics::OnTrackCustomEventWithProperties.Count(), 0u);
}

TEST_F(AnalyticsProvidersTest, CustomEventsBecomeDesignEventsAndPropertiesReachNoCall) {
  GameAnalyticsProvider provider;
  provider.Initialize(true);
  TovuAnalytics::TrackCustomEvent("x");
  TovuAnalytics::TrackCustomEvent("y", 2.5f);
  // Without a handler for this event in the GameAnalytics provider, "z" must leave no trace in the
  // calls.
  TovuAnalytics::TrackCustomEventWithProperties("z", {{"k", std::int64_t{1}}});
  EXPECT_EQ(gameAnalytics->calls,
            (std::vector<std::string>{"Initialize", "Design x", "Design y 2.5"}));
}

TEST_F(AnalyticsProvidersTest, AfterDisableNothingIsQueuedOrLoggedUntilConsentIsGivenAgain) {
  GameAnalyticsProvider provider;
  TovuAnalytics::OnGameStarted("level001");
  TovuGameAnalyticsWrapper::Disable();
  EXPECT_TRUE(TovuGameAnalyticsWrapper::QueuedEvents().empty());
  world.LogCapture().Clear();
  TovuGameAnalyticsWrapper::TrackDesignEvent("x", std::nullopt);
  EXPECT_TRUE(TovuGameAnalyticsWrapper::QueuedEvents().empty());
  EXPECT_FALSE(Logged("GameAnalyticsWrapper"));

  EXPECT_TRUE(TovuGameAnalyticsWrapper::Initialize(true));
  TovuAnalytics::OnGameStarted("level002");
  EXPECT_EQ(gameAnalytics->calls,
            (std::vector<std::string>{"Initialize", "Progression Start level002"}))
      << "what was dropped stays dropped; new events go";
}

TEST_F(AnalyticsProvidersTest, SwitchedOffByTheSettingsEventsStayQueued) {
  // Switched off before Initialize, which therefore must neither start the service nor empty the
  // queue: both events remain.
  so.gameAnalyticsEnabled = false;
  GameAnalyticsProvider provider;
  provider.Initialize(true);
  TovuAnalytics::OnGameStarted("level001");
  TovuAnalytics::OnGameFinished("level001", true, 3.0f);
  EXPECT_EQ(TovuGameAnalyticsWrapper::QueuedEvents().size(), 2u);
  EXPECT_TRUE(gameAnalytics->calls.empty());
}

TEST_F(AnalyticsProvidersTest, AdjustStartsInSandboxVerboseInDebugAndProductionErrorInRelease) {
  struct Case {
    bool debug;
    services::AdjustEnvironment environment;
    services::AdjustLogLevel level;
  };
  for (const Case c :
       {Case{true, services::AdjustEnvironment::Sandbox, services::AdjustLogLevel::Verbose},
        Case{false, services::AdjustEnvironment::Production, services::AdjustLogLevel::Error}}) {
    tovu::TovuGameCore::isDebugBuild = c.debug;
    // Forgets the previous round's start, so the second case cannot pass on the first one's
    // values.
    adjust->started.reset();
    TovuAdjustProvider provider;
    provider.Initialize(true);
    // ASSERT, because the lines below read through started.
    ASSERT_TRUE(adjust->started) << "debug " << c.debug;
    EXPECT_EQ(adjust->started->appToken, "token-for-tests");
    EXPECT_EQ(adjust->started->environment, c.environment);
    EXPECT_EQ(adjust->started->logLevel, c.level);
    EXPECT_EQ(adjust->started->receiverName, "Adjust");
    // All six callbacks must be set in debug and release alike.
    EXPECT_TRUE(adjust->started->sessionSuccess && adjust->started->sessionFailure &&
                adjust->started->eventSuccess && adjust->started->eventFailure &&
                adjust->started->deferredDeeplink && adjust->started->attributionChanged);
  }
}

TEST_F(AnalyticsProvidersTest, AdjustWithoutATokenOrSwitchedOffDoesNotStart) {
  so.adjustAndroidToken = "";
  TovuAdjustProvider().Initialize(true);
  so.adjustAndroidToken = "t";
  so.adjustEnabled = false;
  TovuAdjustProvider().Initialize(true);
  // Switched on again, so that in the last call only the false argument can hold the start back.
  so.adjustEnabled = true;
  TovuAdjustProvider().Initialize(false);
  EXPECT_FALSE(adjust->started);
}

TEST_F(AnalyticsProvidersTest, AdjustCallbacksLogTheirLinesSkippingAbsentValues) {
  tovu::TovuGameCore::isDebugBuild = true;
  // With a default value there is no message to print, while WillRetry still appears as False.
  TovuAdjustProvider::EventFailureCallback({});
  EXPECT_TRUE(Logged("[[TovuAdjustProvider] loading: ] Event tracking failed!"));
  EXPECT_TRUE(Logged("WillRetry: False"));
  // Has to come before the success callback, which writes "Message: ok" into the same capture.
  EXPECT_FALSE(Logged("Message: "));
  TovuAdjustProvider::SessionSuccessCallback({.Message = "ok",
                                              .Timestamp = std::nullopt,
                                              .Adid = "a1",
                                              .JsonResponse = nlohmann::json{{"k", 1}}});
  EXPECT_TRUE(Logged("Message: ok"));
  EXPECT_TRUE(Logged("Adid: a1"));
  EXPECT_TRUE(Logged("JsonResponse: {\"k\":1}"));
  TovuAdjustProvider::DeferredDeeplinkCallback(std::nullopt);
  EXPECT_TRUE(Logged("Deeplink URL is null!"));

  // A release build keeps the SDK's lines out of the log.
  tovu::TovuGameCore::isDebugBuild = false;
  // The failure line from the debug half would otherwise still be found.
  world.LogCapture().Clear();
  TovuAdjustProvider::EventFailureCallback({});
  EXPECT_FALSE(Logged("Event tracking failed!"));
}

TEST_F(AnalyticsProvidersTest, TheDesktopAdjustStartsASessionInItsOutbox) {
  auto outbox = std::make_shared<services::AnalyticsOutbox>(
      services::AnalyticsOutbox::Options{.service = "adjust"},
      [] { return engine::Engine::CurrentStore(); }, [](const std::function<void()>&) {});
  // Replaces the fixture's fake with the outbox version, so that the session can be read back as
  // stored text.
  AnalyticsServices::SetAdjust(std::make_shared<services::OutboxAdjust>(outbox));
  // The callback lines expected below are written only in a debug build.
  tovu::TovuGameCore::isDebugBuild = true;
  TovuAdjustProvider().Initialize(true);
  EXPECT_TRUE(Logged("Session tracked successfully!"));
  EXPECT_TRUE(Logged("Attribution changed!"));
  // ASSERT, since reading element 0 of an empty list would be undefined.
  ASSERT_EQ(outbox->Pending().size(), 1u);
  EXPECT_NE(outbox->Pending()[0].find("\"type\":\"session\""), std::string::npos);
}

// The player's answer through the hub: no provider starts without it, taking it back stops them
// all, and giving it again starts them at once.
TEST_F(AnalyticsProvidersTest, ConsentStartsEveryProviderAndTakingItBackStopsThemAll) {
  bool shares = false;
  TovuAnalytics::SetConsentSource([&shares] { return shares; });
  auto providers = std::make_shared<TovuAnalytics::ProviderList>();
  providers->push_back(std::make_shared<GameAnalyticsProvider>());
  providers->push_back(std::make_shared<TovuAdjustProvider>());
  TovuAnalytics::OnGameStarted("level001");
  TovuAnalytics::Initialize(TovuAnalytics::Consent(), providers);
  EXPECT_TRUE(TovuGameAnalyticsWrapper::IsDisabled());
  EXPECT_TRUE(TovuGameAnalyticsWrapper::QueuedEvents().empty()) << "what waited is dropped";
  EXPECT_EQ(adjust->started, nullptr);

  shares = true;
  TovuAnalytics::SetConsent(true);
  EXPECT_NE(adjust->started, nullptr) << "at once, not at the next start";
  TovuAnalytics::OnGameStarted("level002");
  EXPECT_EQ(gameAnalytics->calls,
            (std::vector<std::string>{"Initialize", "Progression Start level002"}));

  shares = false;
  TovuAnalytics::SetConsent(false);
  adjust->started.reset();
  TovuAnalytics::SetConsent(false);
  TovuAnalytics::OnGameStarted("level003");
  TovuAnalytics::TrackCustomEvent("x");
  EXPECT_EQ(gameAnalytics->calls.size(), 2u);
  EXPECT_EQ(adjust->started, nullptr) << "the same answer again changes nothing";
}

}  // namespace
