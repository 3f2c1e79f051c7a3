#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/TovuGameCore.hpp"
#include "core/TovuMainThreadDispatcherPlayMode.hpp"
#include "engine/Application.hpp"
#include "engine/Engine.hpp"
#include "engine/Resources.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "services/remoteconfig/DesktopRemoteConfig.hpp"
#include "services/remoteconfig/FakeRemoteConfig.hpp"
#include "settings/TovuGameSettings.hpp"
#include "settings/TovuHttpOpenButton.hpp"
#include "settings/TovuUpdateGameButton.hpp"
#include "settings/TovuVersionShow.hpp"
#include "support/LocalServer.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using services::ConfigOrigin;
using services::FakeRemoteConfig;
using testing_support::LocalServer;
using testing_support::TestWorld;
using tovu::TovuGameSettings;
using tovu::TovuGameSettingsSo;
using UrlType = TovuGameSettingsSo::UrlType;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The settings singleton on a fake remote configuration, its information lines on.
class TovuGameSettingsTest : public ::testing::Test {
 protected:
  explicit TovuGameSettingsTest(double frameLength = 1.0 / 60.0) : world(frameLength) {}
  void SetUp() override {
    wasVerbose_ = Log::Verbose();
    Log::SetVerbose(true);
    world.OpenEmptyScene();
    TovuGameSettings::SetRemoteConfigService(remote);
    TovuGameSettings::ConfigUpdated += [this] { ++updates; };
  }
  void TearDown() override { Log::SetVerbose(wasVerbose_); }

  // Made and through its first frame, reading its asset from the resources folder.
  TovuGameSettings& Settings() {
    TovuGameSettings::InstantiateSingleton(true);
    world.Step();
    return *TovuGameSettings::Instance();
  }
  // The same with an asset of the test's own.
  TovuGameSettings& SettingsWith(TovuGameSettingsSo& so) {
    TovuGameSettings& settings = Settings();
    settings.tovuGameSettingsSo = &so;
    return settings;
  }

  TestWorld world;
  std::shared_ptr<FakeRemoteConfig> remote = std::make_shared<FakeRemoteConfig>();
  int updates = 0;

 private:
  bool wasVerbose_ = false;
};

TEST_F(TovuGameSettingsTest, TheShippedAssetStartsTheGameWithAnalyticsKeptLocallyAndOneSiteLink) {
  TovuGameSettings& settings = Settings();
  const TovuGameSettingsSo* so = settings.tovuGameSettingsSo;
  ASSERT_NE(so, nullptr);
  EXPECT_EQ(so->sceneAfterSplashName, "Game");
  // Both analytics clients run and keep their events in the outbox; nothing leaves the machine
  // until a collector is configured.
  EXPECT_TRUE(so->adjustEnabled && so->gameAnalyticsEnabled);
  EXPECT_FALSE(so->adjustAndroidToken.empty());
  EXPECT_TRUE(so->analyticsCollectorUrl.empty());
  EXPECT_EQ(so->debugConsoleTemplate.name, "[Tovu] DebugConsole");
  EXPECT_EQ(so->fpsConsoleTemplate.name, "[Tovu] FpsConsole");
  EXPECT_TRUE(Application::IsOpenableUrl(so->urlSite)) << so->urlSite;
  for (auto type : {UrlType::UpdateAndroid, UrlType::UpdateIos, UrlType::Merch, UrlType::YouTube,
                    UrlType::Discord, UrlType::TicTok, UrlType::Instagram})
    EXPECT_EQ(so->GetUrl(type).second, so->urlSite);
  EXPECT_TRUE(so->remoteConfigUrl.empty()) << "no server unless one is configured";
  EXPECT_EQ(world.LogCapture().Count(LogLevel::Error), 0);
}

TEST_F(TovuGameSettingsTest, AFetchAtATimeEachCompletionLoggedAndTheNextBookedFiveMinutesOn) {
  TovuGameSettings& settings = Settings();
  auto& log = world.LogCapture();
  EXPECT_EQ(updates, 1) << "raised on the first frame";
  EXPECT_EQ(remote->FetchCount(), 1);
  EXPECT_TRUE(
      log.ContainsAt(LogLevel::Info, "[TovuGameSettings] AppVersion:" + Application::Version()));
  settings.FetchConfigs();
  EXPECT_EQ(remote->FetchCount(), 1) << "one is running already";

  struct Case {
    ConfigOrigin origin;
    const char* line;
  };
  const Case cases[] = {{ConfigOrigin::Default, "Default values will be returned"},
                        {ConfigOrigin::Cached, "Cached values loaded"},
                        {ConfigOrigin::Remote, "Remote Values changed"}};
  remote->SetValue("tovu.ABGroup", "B");
  for (const auto& c : cases) {
    log.Clear();
    const int before = updates;
    settings.FetchConfigs();
    ASSERT_TRUE(remote->CompleteNext(c.origin));
    EXPECT_FALSE(settings.FetchInProgress());
    EXPECT_TRUE(log.ContainsAt(LogLevel::Info, std::string("[TovuGameSettings] ") + c.line))
        << c.line;
    EXPECT_EQ(updates, before + 1);
  }
  EXPECT_TRUE(log.ContainsAt(LogLevel::Info, "[TovuGameSettings] {\"tovu.ABGroup\":\"B\"}"))
      << "a server answer is followed by the configuration";

  // Three completions booked three refreshes, five minutes of game time on.
  const int fetches = remote->FetchCount();
  world.StepSeconds(299);
  EXPECT_EQ(remote->FetchCount(), fetches);
  world.StepSeconds(2);
  EXPECT_EQ(remote->FetchCount(), fetches + 3);
  EXPECT_FALSE(settings.FetchInProgress()) << "a refresh leaves the flag alone";
}

// Without its settings the splash cannot know what to open after it: the game stops with the
// reason (file, field, fault) rather than spin for ever, and the settings answer with defaults
// meanwhile.
TEST_F(TovuGameSettingsTest, AMissingOrMalformedAssetStopsTheGameWithTheReason) {
  const fs::path root = Resources::Root();
  const fs::path dir = world.DataDir() / "resources";
  fs::create_directories(dir);
  struct Case {
    const char* file;  // null: no file at all
    const char* complaint;
  };
  const Case cases[] = {{nullptr, "not found"},
                        {R"({"splashScreenColor": "#12345"})", "field splashScreenColor"},
                        {R"({"splashScreenColor": NaN})", "bad JSON"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.complaint);
    TestWorld run;            // a run of its own: the stop ends it
    Resources::SetRoot(dir);  // the asset folder is the run's
    run.OpenEmptyScene();
    Resources::Put(TovuGameSettingsSo::AssetName, nullptr);
    if (c.file) std::ofstream(dir / "TovuGameSettings.json") << c.file;
    TovuGameSettings::InstantiateSingleton(true);
    run.Step();
    TovuGameSettings& settings = *TovuGameSettings::Instance();
    EXPECT_EQ(settings.tovuGameSettingsSo, nullptr);
    EXPECT_TRUE(run.LogCapture().ContainsAt(
        LogLevel::Error, "<color=red>[TovuGameSettings] TovuSettings Not Loaded == null</color>"));
    EXPECT_TRUE(run.LogCapture().ContainsAt(LogLevel::Error,
                                            "The game cannot go on: Settings asset "
                                            "\"TovuGameSettings\""));
    EXPECT_TRUE(run.LogCapture().ContainsAt(LogLevel::Error, c.complaint));
    EXPECT_TRUE(run.Engine().QuitRequested()) << "a headless run ends";
    EXPECT_EQ(settings.AbGroup(), "U");
    EXPECT_EQ(settings.GetUrl(UrlType::Discord), TovuGameSettingsSo::DefaultMakerSite);
  }
  Resources::SetRoot(root);
  Resources::Put(TovuGameSettingsSo::AssetName, nullptr);
}

TEST_F(TovuGameSettingsTest, NewAppVersionDependsOnPlatformPortalPrefixAndNumbers) {
  struct Case {
    RuntimePlatform platform;
    bool portal;
    const char* prefix;
    const char* key;  // null: the configuration has none
    const char* remote;
    const char* app;
    bool expected;
  };
  using P = RuntimePlatform;
  const Case cases[] = {
      {P::Android, false, "", "tovu.version.android", "1.2.10", "1.2.9",
       true},  // numbers, not text
      {P::Android, false, "", "tovu.version.android", "1.3.0b2", "1.3.0", false},
      {P::Android, false, "", "tovu.version.android", "1.2.9", "1.2.10", false},
      {P::Android, false, "", nullptr, nullptr, "1.0.0", false},  // the default is the app's own
      {P::Android, false, "", "tovu.version.android", "", "0.0.0", false},
      {P::Android, true, "", "tovu.version.android", "9.9.9", "1.0.0",
       false},  // another store portal
      {P::IPhonePlayer, false, "", "tovu.version.ios", "2.0.0", "1.0.0", true},
      {P::IPhonePlayer, false, "", "tovu.version.android", "2.0.0", "1.0.0", false},
      {P::LinuxEditor, false, "", "tovu.version.android", "2.0.0", "1.0.0", true},
      {P::WindowsEditor, true, "", "tovu.version.android", "2.0.0", "1.0.0",
       true},  // portal is Android only
      {P::LinuxPlayer, false, "", "tovu.version.android", "2.0.0", "1.0.0", false},
      {P::WebGL, false, "", "tovu.version.ios", "2.0.0", "1.0.0", false},
      {P::Android, false, "vs", "vs.tovu.version.android", "2.0.0", "1.0.0", true},
      {P::Android, false, "vs", "tovu.version.android", "2.0.0", "1.0.0", false},
  };
  TovuGameSettingsSo so;
  TovuGameSettings& settings = SettingsWith(so);
  for (const auto& c : cases) {
    Application::SetPlatform(c.platform);
    Application::SetVersion(c.app);
    so.isPortalAndroid = c.portal;
    so.gameprefix = c.prefix;
    remote->SetValues({});
    if (c.key) remote->SetValue(c.key, c.remote);
    EXPECT_EQ(settings.HasNewAppVersion(), c.expected)
        << RuntimePlatformName(c.platform) << " portal " << c.portal << " prefix '" << c.prefix
        << "' " << (c.key ? c.key : "(no key)") << " = " << (c.remote ? c.remote : "") << ", app "
        << c.app;
  }
}

TEST_F(TovuGameSettingsTest, LookupsComeFromTheConfigurationWithTheCallersDefault) {
  TovuGameSettingsSo so;
  so.urlDiscord = "https://discord.example/local";
  TovuGameSettings& settings = SettingsWith(so);
  EXPECT_EQ(settings.AbGroup(), "U");
  EXPECT_EQ(settings.GetUrl(UrlType::Discord), "https://discord.example/local");
  remote->SetValue("tovu.ABGroup", "B");
  remote->SetValue("tovu.url.discord", "https://discord.example/remote");
  remote->SetValue("lives", 3);
  remote->SetIds("a-17", "production");
  EXPECT_EQ(settings.AbGroup(), "B");
  EXPECT_EQ(settings.GetUrl(UrlType::Discord), "https://discord.example/remote");
  EXPECT_EQ(settings.GetUrl(static_cast<UrlType>(42)), so.urlSite) << "out of range is the site";
  EXPECT_EQ(settings.GetUrl(static_cast<UrlType>(-1)), so.urlSite);
  EXPECT_EQ(settings.GetInt("lives", 1), 3);
  EXPECT_EQ(settings.GetInt("continues", 1), 1);
  EXPECT_TRUE(settings.HasKey("lives"));
  EXPECT_EQ(settings.GetKeys(),
            (std::vector<std::string>{"lives", "tovu.ABGroup", "tovu.url.discord"}));
  EXPECT_EQ(settings.AssignmentID(), "a-17");
  EXPECT_EQ(settings.EnvironmentID(), "production");
}

TEST_F(TovuGameSettingsTest, TheVersionLabelWaitsForTheSettingsAndFollowsEveryUpdate) {
  Application::SetVersion("1.4.0");
  Application::SetPlatform(RuntimePlatform::Android);
  auto& o = CreateObject("Version");
  auto* text = o.AddComponent<ui::Text>();
  o.AddComponent<tovu::TovuVersionShow>();
  world.Step(12);
  EXPECT_EQ(text->text, "") << "no settings yet";
  TovuGameSettingsSo so;
  SettingsWith(so);
  world.Step(10);  // the label looks for the settings every ten frames
  const std::string debug = tovu::TovuGameCore::isDebugBuild ? "debug" : "";
  EXPECT_EQ(text->text, "v1.4.0-U  " + debug) << "two blanks with no notice";
  remote->SetValue("tovu.ABGroup", "B");
  remote->SetValue("tovu.version.android", "1.5.0");
  TovuGameSettings::ConfigUpdated.Invoke();
  EXPECT_EQ(text->text, "v1.4.0-B update available " + debug);
  const std::size_t handlers = TovuGameSettings::ConfigUpdated.Count();
  Destroy(o);
  world.Step();
  EXPECT_EQ(TovuGameSettings::ConfigUpdated.Count(), handlers - 1);
}

// Links go through the application's opener; this one writes them down instead.
struct OpenedLinks {
  OpenedLinks() {
    Application::SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  ~OpenedLinks() { Application::SetUrlOpener(nullptr); }
  std::vector<std::string> opened;
};

TEST_F(TovuGameSettingsTest, ALinkButtonOpensItsLinkButNeverAnythingButTheWeb) {
  OpenedLinks links;
  TovuGameSettingsSo so;
  so.urlInstagram = "https://instagram.example/vardo";
  SettingsWith(so);
  auto& o = CreateObject("Instagram");
  o.SetActive(false);
  auto* button = o.AddComponent<ui::Button>();
  auto* open = o.AddComponent<tovu::TovuHttpOpenButton>();
  open->type = UrlType::Instagram;
  open->button = button;
  o.SetActive(true);
  button->Click();
  EXPECT_EQ(links.opened, std::vector<std::string>{"https://instagram.example/vardo"});

  // A remote value that is not a web address opens nothing and says so.
  for (const char* hostile :
       {"file:///etc/passwd", "calc.exe", "javascript:alert(1)", "sh -c 'rm -rf ~'"}) {
    world.LogCapture().Clear();
    remote->SetValue("tovu.url.instagram", hostile);
    button->Click();
    EXPECT_EQ(links.opened.size(), 1u) << hostile;
    EXPECT_EQ(world.LogCapture().Count(LogLevel::Error), 1) << hostile;
  }
  o.SetActive(false);
  remote->RemoveValue("tovu.url.instagram");
  button->Click();
  EXPECT_EQ(links.opened.size(), 1u) << "a disabled link button is not listening";
}

TEST_F(TovuGameSettingsTest, TheUpdateButtonOpensThisPlatformsStorePageOnlyWhenThereIsANewVersion) {
  OpenedLinks links;
  TovuGameSettingsSo so;
  so.urlUpdateAndroid = "https://play.example/vardo";
  so.urlUpdateIos = "https://apps.example/vardo";
  SettingsWith(so);
  auto* button = CreateObject("Update").AddComponent<tovu::TovuUpdateGameButton>();
  Application::SetVersion("1.0.0");
  remote->SetValue("tovu.version.android", "1.1.0");
  remote->SetValue("tovu.version.ios", "1.1.0");
  struct Case {
    RuntimePlatform platform;
    bool portal;
    const char* opened;  // null: nothing
  };
  const Case cases[] = {{RuntimePlatform::Android, false, "https://play.example/vardo"},
                        {RuntimePlatform::Android, true, nullptr},
                        {RuntimePlatform::IPhonePlayer, false, "https://apps.example/vardo"},
                        {RuntimePlatform::OSXEditor, false, "https://play.example/vardo"},
                        {RuntimePlatform::WindowsPlayer, false, nullptr}};
  for (const auto& c : cases) {
    links.opened.clear();
    Application::SetPlatform(c.platform);
    so.isPortalAndroid = c.portal;
    button->OpenUpdate();
    EXPECT_EQ(links.opened,
              c.opened ? std::vector<std::string>{c.opened} : std::vector<std::string>{})
        << RuntimePlatformName(c.platform) << " portal " << c.portal;
  }
  links.opened.clear();
  Application::SetPlatform(RuntimePlatform::Android);
  so.isPortalAndroid = false;
  remote->SetValue("tovu.version.android", "1.0.0");
  button->OpenUpdate();
  EXPECT_TRUE(links.opened.empty()) << "nothing newer, nothing opened";
}

// ---- the remote values through the real desktop service --------------------------------------

struct RunResult {
  bool completed = false;
  std::string abGroup;
  bool hasNewAppVersion = false;
  std::vector<std::string> infos;
  std::vector<std::string> errors;
};

bool Has(const std::vector<std::string>& lines, const std::string& fragment) {
  for (auto& line : lines)
    if (line.find(fragment) != std::string::npos) return true;
  return false;
}

// One start of the game's settings on Android 1.0.0 against the address, with the cache file
// shared between runs; the answer comes back to the frame loop through the dispatcher.
RunResult RunOnce(const std::string& address, const fs::path& cacheFile) {
  bool wasVerbose = Log::Verbose();
  Log::SetVerbose(true);
  RunResult result;
  {
    TestWorld world;
    world.OpenEmptyScene();
    Application::SetPlatform(RuntimePlatform::Android);
    Application::SetVersion("1.0.0");
    services::DesktopRemoteConfig::Options options;
    options.address = address;
    options.cacheFile = cacheFile;
    TovuGameSettings::SetRemoteConfigService(
        std::make_shared<services::DesktopRemoteConfig>(options, [](std::function<void()> action) {
          tovu::TovuMainThreadDispatcherPlayMode::Enqueue(std::move(action));
        }));
    tovu::TovuMainThreadDispatcherPlayMode::Instance();
    TovuGameSettings::InstantiateSingleton(true);
    world.Step();
    TovuGameSettings& settings = *TovuGameSettings::Instance();
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (settings.FetchInProgress() && std::chrono::steady_clock::now() < deadline) {
      world.Step();
      std::this_thread::sleep_for(1ms);
    }
    result.completed = !settings.FetchInProgress();
    result.abGroup = settings.AbGroup();
    result.hasNewAppVersion = settings.HasNewAppVersion();
    result.infos = world.LogCapture().Texts(LogLevel::Info);
    result.errors = world.LogCapture().Texts(LogLevel::Error);
  }
  Log::SetVerbose(wasVerbose);
  return result;
}

TEST(TovuGameSettingsRemoteTest,
     ServerValuesThenTheCacheWhenItIsDownThenDefaultsWhenTheCacheIsCorrupt) {
  const fs::path dir = testing_support::MakeTempDir("vardo-settings-remote");
  const fs::path cache = dir / "remote-config.json";
  LocalServer server(R"({"tovu.ABGroup": "B", "tovu.version.android": "1.2.0"})");
  const std::string url = server.Url();

  RunResult online = RunOnce(url, cache);
  ASSERT_TRUE(online.completed);
  EXPECT_EQ(online.abGroup, "B");
  EXPECT_TRUE(online.hasNewAppVersion);
  EXPECT_TRUE(Has(online.infos, "[TovuGameSettings] Remote Values changed"));
  EXPECT_TRUE(online.errors.empty());

  server.Stop();
  RunResult offline = RunOnce(url, cache);
  ASSERT_TRUE(offline.completed);
  EXPECT_EQ(offline.abGroup, "B");
  EXPECT_TRUE(offline.hasNewAppVersion);
  EXPECT_TRUE(Has(offline.infos, "[TovuGameSettings] Cached values loaded"));
  EXPECT_TRUE(offline.errors.empty()) << "a server that is away is no fault";

  std::ofstream(cache, std::ios::trunc) << R"({"configs": {"tovu.ABGroup": )";
  RunResult corrupt = RunOnce(url, cache);
  ASSERT_TRUE(corrupt.completed);
  EXPECT_EQ(corrupt.abGroup, "U");
  EXPECT_FALSE(corrupt.hasNewAppVersion);
  EXPECT_TRUE(Has(corrupt.infos, "[TovuGameSettings] Default values will be returned"));
  ASSERT_EQ(corrupt.errors.size(), 1u);
  EXPECT_NE(corrupt.errors[0].find(cache.string()), std::string::npos) << corrupt.errors[0];

  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
