#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "analytics/IAnalyticsProvider.hpp"
#include "boot/TovuLoader.hpp"
#include "core/TovuGameCore.hpp"
#include "core/TovuRootForSingletons.hpp"
#include "engine/Engine.hpp"
#include "engine/Resources.hpp"
#include "engine/Time.hpp"
#include "engine/render/Camera.hpp"
#include "services/remoteconfig/FakeRemoteConfig.hpp"
#include "settings/TovuGameSettings.hpp"
#include "support/TestWorld.hpp"
#include "ui/LoadPacketBundle.hpp"
#include "ui/TovuPacketLoader.hpp"

using namespace engine;
using testing_support::TestWorld;
using tovu::TovuGameCore;
using tovu::TovuGameSettings;
using tovu::TovuLoader;
using CoreState = TovuGameCore::CoreState;
using State = TovuLoader::TovuLoaderState;

namespace {

constexpr const char* kNextScene = "LoaderTestNext";
constexpr const char* kConsole = "LoaderTestConsole";

struct ConsentProvider : tovu::IAnalyticsProvider {
  explicit ConsentProvider(std::vector<std::string>& calls) : calls(calls) {}
  void Initialize(bool consent) override {
    calls.push_back(consent ? "analytics:true" : "analytics:false");
  }
  std::vector<std::string>& calls;
};

// A world with the core waiting for its systems, the settings singleton on a fake remote
// configuration, and an asset of our own: the loader is added by each test.
class TovuLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wasVerbose_ = Log::Verbose();
    Log::SetVerbose(true);
    asset = std::make_shared<tovu::TovuGameSettingsSo>();
    asset->sceneAfterSplashName = kNextScene;
    asset->splashScreenColor = {0.1f, 0.2f, 0.3f, 1};
    asset->debugConsoleTemplate = TemplateRef{kConsole};
    Resources::Put<tovu::TovuGameSettingsSo>(tovu::TovuGameSettingsSo::AssetName, asset);
    Engine::RegisterScene(kNextScene, [](Scene& s) { s.CreateObject("Next Marker"); });
    Engine::RegisterTemplate(kConsole, [](SceneObject&) {});
    world.OpenEmptyScene("LoaderTestSplash");
    TovuGameSettings::SetRemoteConfigService(std::make_shared<services::FakeRemoteConfig>());
    TovuGameCore::SetState(CoreState::LoadedWaitSystems);
  }
  void TearDown() override {
    Resources::Put(tovu::TovuGameSettingsSo::AssetName, nullptr);
    Log::SetVerbose(wasVerbose_);
  }

  TovuGameSettings& AddSettings() {
    TovuGameSettings::InstantiateSingleton(true);
    return *TovuGameSettings::Instance();
  }
  TovuLoader& AddLoader() {
    coreCamera = CreateObject("Core Camera").AddComponent<Camera>();
    auto* loader = CreateObject("[Tovu] Loader").AddComponent<TovuLoader>();
    loader->coreCamera = coreCamera;
    return *loader;
  }
  // Settings that are on screen already, so nothing waits for a splash.
  TovuLoader& StartedLoader() {
    AddSettings().splashScreenLoaded = true;
    TovuLoader& loader = AddLoader();
    world.Step();
    return loader;
  }

  // The loader's own lines, in order.
  std::vector<std::string> LoaderLines() const {
    const std::string open = "<color=#1a73a3>[[Tovu] loading: ] ";
    std::vector<std::string> out;
    for (auto& text : const_cast<TestWorld&>(world).LogCapture().Texts(LogLevel::Info))
      if (text.starts_with(open))
        out.push_back(text.substr(open.size(), text.size() - open.size() - 8));
    return out;
  }
  std::vector<std::string> StatesVisited() const {
    std::vector<std::string> out;
    for (auto& line : LoaderLines())
      for (State s :
           {State::Unknown, State::LoadingSaveLoad, State::LoadingAnalytics, State::LoadingDebugUi,
            State::LoadingAdditionalSystems, State::LoadingExternalPackages,
            State::LoadingAfterSplashScene, State::Loaded})
        if (line == tovu::ToString(s)) out.push_back(line);
    return out;
  }
  bool StepUntilAllLoaded(int maxFrames = 300) {
    for (int i = 0; i < maxFrames && TovuGameCore::State() != CoreState::LoadedAllSystems; ++i)
      world.Step();
    return TovuGameCore::State() == CoreState::LoadedAllSystems;
  }

  TestWorld world;
  std::shared_ptr<tovu::TovuGameSettingsSo> asset;
  Ref<Camera> coreCamera;

 private:
  bool wasVerbose_ = false;
};

TEST_F(TovuLoaderTest, AWholeRunVisitsTheStatesInOrderAndHandsOverToTheCore) {
  std::vector<std::string> calls;
  auto frame = [] { return std::to_string(Time::FrameCount()); };
  TovuLoader::AnalyticsInitializeFuncList->push_back(
      [&calls] { return std::make_shared<ConsentProvider>(calls); });
  TovuLoader::SystemsInitializeFuncListFirstPriority->push_back(
      [&] { calls.push_back("first@" + frame()); });
  TovuLoader::SystemsInitializeFuncList->push_back([&] { calls.push_back("normal@" + frame()); });
  TovuLoader::SystemsInitializeFuncListLastPriority->push_back(
      [&] { calls.push_back("last@" + frame()); });
  TovuLoader::SystemsInitializeFuncListInGameSystems->push_back(
      [&] { calls.push_back("ingame@" + frame()); });
  std::vector<std::string> progress;
  TovuLoader::UpdateStateLoaderFuncList->push_back(
      [&](const std::string& m) { progress.push_back(m); });

  Ref<TovuLoader> loader(&StartedLoader());
  EXPECT_EQ(coreCamera->backgroundColor, asset->splashScreenColor);
  // The first three states run inside the first frame's check.
  EXPECT_EQ(loader->State(), State::LoadingAdditionalSystems);
  EXPECT_FALSE(TovuLoader::AnalyticsInitializeFuncList.has_value())
      << "gone once analytics started";

  ASSERT_TRUE(StepUntilAllLoaded());
  EXPECT_EQ(StatesVisited(),
            (std::vector<std::string>{"LoadingSaveLoad", "LoadingAnalytics", "LoadingDebugUi",
                                      "LoadingAdditionalSystems", "LoadingAfterSplashScene",
                                      "LoadingExternalPackages", "Loaded"}));
  // One frame after each of the first three groups; the in-game group right after.
  EXPECT_EQ(calls, (std::vector<std::string>{"analytics:true", "first@1", "normal@2", "last@3",
                                             "ingame@4"}));
  EXPECT_EQ(progress, std::vector<std::string>{"Загрузка..."});

  // A fresh install counts its first start.
  EXPECT_EQ(world.Store().LoadInt("Tovu_load_i", -1), 1);
  auto lines = LoaderLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "LoadingSaveLoad save load:1"), lines.end());

  EXPECT_EQ(world.Engine().ActiveScene()->Name(), kNextScene);
  EXPECT_FALSE(coreCamera) << "the core camera goes once the next scene is active";
  auto* root = tovu::TovuRootForSingletons::Instance();
  EXPECT_NE(root->Find(kConsole), nullptr) << "debug console under the singleton root";
  EXPECT_EQ(world.LogCapture().Count(LogLevel::Error), 0);

  // The loader removes itself a tenth of a second later, taking four of its lists with it.
  EXPECT_TRUE(loader);
  world.StepSeconds(0.2);
  EXPECT_FALSE(loader);
  EXPECT_FALSE(TovuLoader::SystemsInitializeFuncListFirstPriority.has_value());
  EXPECT_FALSE(TovuLoader::SystemsInitializeFuncList.has_value());
  EXPECT_FALSE(TovuLoader::UpdateStateLoaderFuncList.has_value());
  EXPECT_EQ(TovuLoader::SystemsInitializeFuncListLastPriority->size(), 1u);
  EXPECT_EQ(TovuLoader::SystemsInitializeFuncListInGameSystems->size(), 1u);
  int handedOver = 0;
  for (auto& text : world.LogCapture().Texts(LogLevel::Info))
    if (text.find("State:LoadedAllSystems") != std::string::npos) ++handedOver;
  EXPECT_EQ(handedOver, 1);
}

TEST_F(TovuLoaderTest, TheStartCounterCountsEveryRun) {
  world.Store().SaveInt("Tovu_load_i", 41);
  StartedLoader();
  EXPECT_EQ(world.Store().LoadInt("Tovu_load_i", 0), 42);
}

TEST_F(TovuLoaderTest, NothingMovesUntilTheCoreWaitsAndTheSettingsHoldTheirAsset) {
  TovuGameCore::SetState(CoreState::Starting);
  TovuLoader& loader = AddLoader();
  world.Step(3);
  EXPECT_EQ(loader.State(), State::Unknown);
  EXPECT_TRUE(LoaderLines().size() == 2u) << "only Awake and Start";

  TovuGameCore::SetState(CoreState::LoadedWaitSystems);
  world.Step();
  EXPECT_EQ(LoaderLines().back(), "wait settings instance");

  TovuGameSettings& settings = AddSettings();
  world.Step();  // the settings load their asset on this frame, and the loader starts
  ASSERT_EQ(loader.State(), State::LoadingDebugUi);

  // Without the asset the loader would have waited.
  TovuGameCore::SetState(CoreState::LoadedWaitSystems);
  settings.tovuGameSettingsSo = nullptr;
  world.Step();
  EXPECT_EQ(LoaderLines().back(), "wait settings resource");
}

TEST_F(TovuLoaderTest, DebugUiWaitsForTheSplashInStepsOfFiveFrames) {
  TovuGameSettings& settings = AddSettings();
  TovuLoader& loader = AddLoader();
  world.Step();  // frame 1: the settings' first frame, and the loader enters LoadingDebugUi
  ASSERT_EQ(loader.State(), State::LoadingDebugUi);
  settings.splashScreenLoaded = true;
  world.Step(4);  // frames 2..5: nobody looks
  EXPECT_EQ(loader.State(), State::LoadingDebugUi);
  world.Step();  // frame 6
  EXPECT_EQ(loader.State(), State::LoadingAdditionalSystems);
}

TEST_F(TovuLoaderTest, ConsolesFollowTheBuildsFlagsAndNeedATemplate) {
  struct Case {
    bool debugBuild;
    bool inDebug;
    bool inRelease;
    bool withTemplate;
    bool created;
  };
  const Case cases[] = {{true, true, false, true, true},
                        {false, true, false, true, false},
                        {false, false, true, true, true},
                        {true, true, true, false, false}};
  AddSettings().splashScreenLoaded = true;
  world.Step();  // the settings' first frame
  auto* root = tovu::TovuRootForSingletons::Instance();
  const bool wasDebugBuild = TovuGameCore::isDebugBuild;
  for (const auto& c : cases) {
    TovuGameCore::isDebugBuild = c.debugBuild;
    asset->debugConsoleInDebug = c.inDebug;
    asset->debugConsoleInRelease = c.inRelease;
    asset->debugConsoleTemplate = c.withTemplate ? TemplateRef{kConsole} : TemplateRef{};
    asset->fpsConsoleTemplate = {};  // its flag is on in debug builds, but there is no template
    TovuLoader& loader = AddLoader();
    loader.SetState(State::LoadingDebugUi);
    EXPECT_EQ(loader.State(), State::LoadingAdditionalSystems) << "the splash is up: no wait";
    Transform* console = root->Find(kConsole);
    EXPECT_EQ(console != nullptr, c.created)
        << "debug build " << c.debugBuild << ", in debug " << c.inDebug << ", in release "
        << c.inRelease << ", template " << c.withTemplate;
    Destroy(loader.Owner());
    if (console) Destroy(console->Owner());
    world.Step();
  }
  TovuGameCore::isDebugBuild = wasDebugBuild;
  EXPECT_EQ(world.LogCapture().Count(LogLevel::Error), 0);
}

TEST_F(TovuLoaderTest, WithAllListsEmptyTheSystemsStateStillSpendsThreeFrames) {
  TovuLoader& loader = StartedLoader();
  ASSERT_EQ(loader.State(), State::LoadingAdditionalSystems);
  world.Step(2);
  EXPECT_EQ(loader.State(), State::LoadingAdditionalSystems);
  world.Step();
  EXPECT_EQ(loader.State(), State::LoadingAfterSplashScene);
}

TEST_F(TovuLoaderTest, AFailingInitialiserStopsLoadingWhereItIs) {
  bool laterRan = false;
  TovuLoader::SystemsInitializeFuncListFirstPriority->push_back(
      [] { throw std::runtime_error("no window manager"); });
  TovuLoader::SystemsInitializeFuncListFirstPriority->push_back([&] { laterRan = true; });
  TovuLoader& loader = StartedLoader();
  world.Step(30);
  EXPECT_EQ(loader.State(), State::LoadingAdditionalSystems);
  EXPECT_FALSE(laterRan);
  EXPECT_EQ(TovuGameCore::State(), CoreState::LoadedWaitSystems);
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Error, "no window manager"));
}

TEST_F(TovuLoaderTest, WithoutAPacketLoaderThePackagesStateFinishesInsideTheCall) {
  std::vector<std::string> progress;
  TovuLoader::UpdateStateLoaderFuncList->push_back(
      [&](const std::string& m) { progress.push_back(m); });
  AddSettings();
  TovuLoader& loader = AddLoader();
  loader.SetState(State::LoadingExternalPackages);
  EXPECT_EQ(loader.State(), State::Loaded);
  EXPECT_EQ(TovuGameCore::State(), CoreState::LoadedAllSystems);
  EXPECT_EQ(progress, std::vector<std::string>{"Загрузка..."});
}

TEST_F(TovuLoaderTest, PacketProgressReachesTheSplashAndTheLastPacketFinishesLoading) {
  tovu::TovuPacketLoader packets;
  packets.timeDelayMs = 100;
  packets.packets.push_back(std::make_shared<tovu::LoadPacketBundle>());
  std::vector<std::string> progress;
  TovuLoader::UpdateStateLoaderFuncList->push_back(
      [&](const std::string& m) { progress.push_back(m); });
  AddSettings();
  TovuLoader& loader = AddLoader();
  loader.packetLoader = &packets;
  loader.SetState(State::LoadingExternalPackages);
  EXPECT_EQ(loader.State(), State::LoadingExternalPackages);
  ASSERT_TRUE(StepUntilAllLoaded());
  EXPECT_EQ(loader.State(), State::Loaded);
  EXPECT_EQ(progress, (std::vector<std::string>{"Проверка обновлений...", "Загрузка завершена!"}));
  // The loader lets go of the shared asset again.
  EXPECT_EQ(packets.allPacketLoaded.ListenerCount(), 0u);
  EXPECT_EQ(packets.handleGlobalProgressState.ListenerCount(), 0u);
  world.StepSeconds(0.2);  // the loader is gone before the asset goes
}

TEST_F(TovuLoaderTest, AnAlreadyOpenSceneAfterTheSplashBecomesActiveAtOnce) {
  AddSettings();
  world.Engine().LoadSceneAsync(kNextScene);
  world.Step();
  ASSERT_EQ(world.Engine().SceneCount(), 2);
  TovuLoader& loader = AddLoader();
  loader.SetState(State::LoadingAfterSplashScene);
  EXPECT_EQ(world.Engine().ActiveScene()->Name(), kNextScene);
  EXPECT_EQ(world.Engine().SceneCount(), 2) << "not loaded a second time";
  world.Step(5);
  EXPECT_EQ(loader.State(), State::Loaded);
}

TEST_F(TovuLoaderTest, AValueOutsideTheStatesIsOutOfRange) {
  TovuLoader& loader = AddLoader();
  EXPECT_THROW(loader.SetState(static_cast<State>(8)), std::out_of_range);
  EXPECT_STREQ(tovu::ToString(State::LoadingAfterSplashScene), "LoadingAfterSplashScene");
  EXPECT_EQ(static_cast<int>(State::LoadingAfterSplashScene), 6);
  EXPECT_THROW(tovu::ToString(static_cast<State>(-1)), std::out_of_range);
}

}  // namespace
