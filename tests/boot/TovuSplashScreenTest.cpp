#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boot/TovuLoader.hpp"
#include "boot/TovuSplashScreen.hpp"
#include "boot/TovuSplashScreenController.hpp"
#include "core/TovuGameCore.hpp"
#include "engine/Engine.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/Sprites.hpp"
#include "engine/ui/Text.hpp"
#include "engine/video/VideoPlayer.hpp"
#include "services/remoteconfig/FakeRemoteConfig.hpp"
#include "settings/TovuGameSettings.hpp"
#include "support/TestWorld.hpp"
#include "ui/TovuStartSplashController.hpp"

using namespace engine;
using testing_support::TestWorld;
using tovu::TovuGameCore;
using tovu::TovuGameSettings;
using tovu::TovuSplashScreen;
using CoreState = TovuGameCore::CoreState;

namespace {

constexpr const char* kWindow = "SplashTestWindow";

// The core just started, with the settings singleton on a fake remote configuration.
struct SplashWorld {
  explicit SplashWorld(double frameLength = 1.0 / 60.0) : world(frameLength) {
    world.OpenEmptyScene("SplashTest");
    TovuGameSettings::SetRemoteConfigService(std::make_shared<services::FakeRemoteConfig>());
    TovuGameCore::SetState(CoreState::Starting);
    TovuGameSettings::InstantiateSingleton(true);
    Engine::RegisterTemplate(kWindow, [](SceneObject&) {});
  }
  TovuGameSettings& Settings() { return *TovuGameSettings::Instance(); }

  // The loaded window: built inactive so the authored values are in before it wakes.
  TovuSplashScreen& Window(int sprites, bool logoAnimate) {
    auto& o = CreateObject("Window");
    o.SetActive(false);
    auto* screen = o.AddComponent<TovuSplashScreen>();
    spinner = CreateObject("Spinner").AddComponent<ui::Image>();
    logo = CreateObject("Logo").AddComponent<ui::Image>();
    logo->fillAmount = 0;
    label = CreateObject("Status").AddComponent<ui::Text>();
    for (int i = 0; i < sprites; ++i) frames.push_back(ui::Sprites::Circle(8 + 2 * i));
    screen->spriteProgress = frames;
    screen->spinnerProgress = spinner;
    screen->logoImage = logo;
    screen->logoAnimate = logoAnimate;
    screen->textLoaded = label;
    o.SetActive(true);
    return *screen;
  }
  int ShownFrame() const {
    for (std::size_t i = 0; i < frames.size(); ++i)
      if (spinner->sprite == frames[i]) return static_cast<int>(i);
    return -1;
  }

  TestWorld world;
  ui::Image* spinner = nullptr;
  ui::Image* logo = nullptr;
  ui::Text* label = nullptr;
  std::vector<std::shared_ptr<ui::Sprite>> frames;
};

TEST(TovuSplashScreenTest, FourSpinnerSpritesCycleThroughTheFirstThree) {
  SplashWorld splash;
  splash.Window(4, false);
  std::vector<int> shown;
  for (int i = 0; i < 7; ++i) {
    splash.world.Step();  // one frame per spinner step at the default 0.01 s
    shown.push_back(splash.ShownFrame());
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
}

TEST(TovuSplashScreenTest, ASpinnerWithOneSpriteIsReportedAndStands) {
  SplashWorld splash;
  splash.Window(1, false);
  splash.world.Step(3);
  EXPECT_TRUE(splash.world.LogCapture().ContainsAt(LogLevel::Error,
                                                   "the spinner needs at least two sprites"));
  EXPECT_EQ(splash.ShownFrame(), -1);
}

TEST(TovuSplashScreenTest, OnScreenItReleasesTheLoaderAndShowsItsTexts) {
  SplashWorld splash;
  tovu::TovuLoader::UpdateStateLoaderFuncList.emplace();
  splash.Window(4, false);
  EXPECT_FALSE(splash.Settings().splashScreenLoaded);
  splash.world.Step();
  EXPECT_TRUE(splash.Settings().splashScreenLoaded);
  ASSERT_EQ(tovu::TovuLoader::UpdateStateLoaderFuncList->size(), 1u);
  auto tell = [](const std::string& text) {
    for (auto& listener : *tovu::TovuLoader::UpdateStateLoaderFuncList) listener(text);
  };
  tell("Загрузка...");
  EXPECT_EQ(splash.label->text, "Загрузка...");
  // Once the window is gone its entry is skipped, not called on a dead component.
  Destroy(*Engine::Get().FindObject("Window"));
  splash.world.Step();
  tell("again");
  EXPECT_EQ(splash.label->text, "Загрузка...");
}

TEST(TovuSplashScreenTest, TheLogoFillsStepByStepOnlyWhenAnimated) {
  for (bool animate : {false, true}) {
    SplashWorld splash{0.05};  // one frame per fill step at the default 0.05 s
    splash.Window(2, animate);
    splash.world.StepSeconds(2 + 50 * 0.05);
    if (animate) {
      EXPECT_NEAR(splash.logo->fillAmount, 0.5f, 0.021f);
    }
    splash.world.StepSeconds(50 * 0.05 + 1.6);
    EXPECT_FLOAT_EQ(splash.logo->fillAmount, animate ? 1.0f : 0.0f);
    EXPECT_EQ(
        splash.world.LogCapture().ContainsAt(LogLevel::Info, "[TovuSplashScreen]: Logo loaded"),
        animate);
  }
}

// The splash controller with a half-second clip and its start-splash surface.
struct ControllerWorld : SplashWorld {
  explicit ControllerWorld(bool disableVideo) {
    camera = CreateObject("Splash Camera").AddComponent<Camera>();
    auto& o = CreateObject("Controller");
    o.SetActive(false);
    player = o.AddComponent<VideoPlayer>();
    auto clip = std::make_shared<VideoClip>();
    clip->name = "test intro";
    clip->length = 0.5;
    player->SetClip(clip);
    auto& surface = CreateObject("StartSplash");
    surface.SetActive(false);  // wakes after the controller, as it does in the splash scene
    start = surface.AddComponent<tovu::TovuStartSplashController>();
    start->backgroud = surface.AddComponent<ui::Image>();
    video = CreateObject("Video", &surface.GetTransform()).AddComponent<ui::RawImage>();
    start->videoTexture = video;
    controller = o.AddComponent<tovu::TovuSplashScreenController>();
    settings.splashScreenColor = {0.2f, 0.4f, 0.6f, 1};
    controller->settingsSo = &settings;
    controller->disableVideoLogo = disableVideo;
    controller->splashScreenCamera = camera;
    controller->windowLoadedTemplate = TemplateRef{kWindow};
    controller->videoPlayer = player;
    controller->splashScreen = start;
    o.SetActive(true);
    surface.SetActive(true);
  }
  SceneObject* WindowObject() const { return Engine::Get().FindObject(kWindow); }

  tovu::TovuGameSettingsSo settings;
  Camera* camera;
  VideoPlayer* player;
  tovu::TovuStartSplashController* start;
  ui::RawImage* video;
  tovu::TovuSplashScreenController* controller;
};

TEST(TovuSplashScreenControllerTest, WithoutTheVideoTheWindowComesOnceTheCoreHasStarted) {
  ControllerWorld splash(true);
  EXPECT_EQ(splash.player->prepareCompleted.Count() + splash.player->started.Count() +
                splash.player->loopPointReached.Count(),
            0u);
  splash.world.Step(3);
  EXPECT_EQ(splash.WindowObject(), nullptr) << "the core is still starting";
  EXPECT_EQ(splash.camera->backgroundColor, splash.settings.splashScreenColor);
  EXPECT_EQ(splash.start->backgroud->color, splash.settings.splashScreenColor);
  TovuGameCore::SetState(CoreState::LoadedWaitSystems);
  splash.world.Step();
  ASSERT_NE(splash.WindowObject(), nullptr);
  EXPECT_EQ(splash.WindowObject()->GetScene(), splash.controller->Owner().GetScene());
  EXPECT_TRUE(splash.start->Owner().ActiveSelf());
  splash.world.Step();
  EXPECT_FALSE(splash.start->Owner().ActiveSelf()) << "hidden a frame after the window came";
  EXPECT_FALSE(splash.player->IsPrepared());
}

TEST(TovuSplashScreenControllerTest, TheVideoPlaysShowsItsSurfaceLateAndReleasesTheLoaderAtItsEnd) {
  ControllerWorld splash(false);
  auto& log = splash.world.LogCapture();
  EXPECT_TRUE(log.ContainsAt(LogLevel::Info, "Tovu Video Prepare"));
  EXPECT_FALSE(splash.video->Owner().ActiveSelf()) << "hidden until the video has played a little";
  splash.world.Step(3);
  EXPECT_TRUE(log.ContainsAt(LogLevel::Info, "Tovu Video prepared"));
  EXPECT_FALSE(log.ContainsAt(LogLevel::Info, "Tovu Video Play")) << "waits for the core";

  TovuGameCore::SetState(CoreState::LoadedWaitSystems);
  splash.world.Step(2);
  ASSERT_TRUE(log.ContainsAt(LogLevel::Info, "Tovu Video started"));
  splash.world.Step(4);
  EXPECT_FALSE(splash.video->Owner().ActiveSelf());
  splash.world.Step();
  EXPECT_TRUE(splash.video->Owner().ActiveSelf()) << "five frames after the start";
  EXPECT_FALSE(splash.Settings().splashScreenLoaded);
  EXPECT_EQ(splash.WindowObject(), nullptr);

  splash.world.StepSeconds(0.5);
  EXPECT_TRUE(log.ContainsAt(LogLevel::Info, "Tovu VideoPlayerOnLoopPointReached"));
  EXPECT_TRUE(splash.Settings().splashScreenLoaded);
  EXPECT_FALSE(splash.player->IsPlaying());
  EXPECT_NE(splash.WindowObject(), nullptr);
  EXPECT_FALSE(splash.start->Owner().ActiveSelf());
}

// A key or a click while the intro plays ends it at once, and the loader goes on as at its end.
TEST(TovuSplashScreenControllerTest, AKeyOrAClickDuringTheVideoSkipsToItsEnd) {
  for (bool key : {true, false}) {
    SCOPED_TRACE(key ? "key" : "click");
    ControllerWorld splash(false);
    TovuGameCore::SetState(CoreState::LoadedWaitSystems);
    splash.world.Step(6);
    ASSERT_TRUE(splash.player->IsPlaying());
    auto* input = InputSystem::Current();
    ASSERT_NE(input, nullptr);
    if (key)
      input->InjectKey(engine::Key::Space, true);
    else
      input->InjectMouseButton(MouseButton::Left, true, {360, 640});
    splash.world.Step(2);
    EXPECT_TRUE(splash.world.LogCapture().ContainsAt(LogLevel::Info, "Tovu Video skipped"));
    EXPECT_TRUE(
        splash.world.LogCapture().ContainsAt(LogLevel::Info, "Tovu VideoPlayerOnLoopPointReached"));
    EXPECT_TRUE(splash.Settings().splashScreenLoaded);
    EXPECT_FALSE(splash.player->IsPlaying());
    EXPECT_LT(splash.player->Time(), 0.5 + 1e-9);
  }
}

}  // namespace
