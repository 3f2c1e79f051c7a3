#include "content/Scenes.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "boot/TovuLoader.hpp"
#include "boot/TovuSplashScreen.hpp"
#include "boot/TovuSplashScreenController.hpp"
#include "content/DemoScene.hpp"
#include "content/game/GameScene.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Math.hpp"
#include "engine/Resources.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Sprite.hpp"
#include "engine/ui/Sprites.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiObjects.hpp"
#include "engine/video/VideoPlayer.hpp"
#include "game/gameplay/GameplayTypes.hpp"
#include "game/ui/VSLanguage.hpp"
#include "settings/TovuGameSettings.hpp"
#include "settings/TovuVersionShow.hpp"
#include "ui/TovuDebugConsole.hpp"
#include "ui/TovuPacketLoader.hpp"
#include "ui/TovuStartSplashController.hpp"
#include "ui/TovuVideoSurface.hpp"

namespace content {

namespace {

using namespace engine;
using namespace engine::ui;

const Color kSplash = Color::FromRgb(0x14213d);  // when the settings asset is missing

// The intro is drawn over kIntroDrawnSeconds and played faster, in kIntroSeconds.
constexpr double kIntroSeconds = 1.0;
constexpr double kIntroDrawnSeconds = 2.0;

Color SplashColor() {
  const auto* so = Resources::Load<tovu::TovuGameSettingsSo>(tovu::TovuGameSettingsSo::AssetName);
  return so ? so->splashScreenColor : kSplash;
}

float Smooth(float edge0, float edge1, float x) {
  float t = Clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3 - 2 * t);
}

// The intro: three towers drop in one after another, a ring sweeps out from them, and the
// picture fades back to the splash colour at the end.
VideoClipPtr IntroClip(Color background) {
  auto clip = std::make_shared<VideoClip>();
  clip->name = "Tovu intro";
  clip->length = kIntroSeconds;
  clip->frameRate = 30;
  clip->picture = [background](double time, float u, float v) {
    const auto t = static_cast<float>(time * (kIntroDrawnSeconds / kIntroSeconds));
    const float x = u * 720, y = v * 1280;
    Color c = background;
    const float ringRadius = 40 + 420 * Smooth(0.9f, 1.8f, t);
    const float ring = std::abs(std::hypot(x - 360, y - 700) - ringRadius);
    if (t > 0.9f && ring < 6)
      c = Color::Lerp(c, Color::White(), 0.8f * (1 - Smooth(1.4f, 1.9f, t)));
    for (int i = 0; i < vs::kLaneCount; ++i) {
      const float appear =
          Smooth(0.15f + 0.25f * static_cast<float>(i), 0.45f + 0.25f * static_cast<float>(i), t);
      const float radius = 70 * appear;
      const float cx = 200 + 160 * static_cast<float>(i);
      const float cy = 700 + 120 * (1 - appear);
      if (radius > 0 && std::hypot(x - cx, y - cy) < radius)
        c = vs::VSColorValue(static_cast<vs::VSColor>(i));
    }
    return Color::Lerp(c, background, Smooth(1.7f, 2.0f, t));
  };
  return clip;
}

// The game's logo: the three coloured towers on a dark badge.
std::shared_ptr<Sprite> LogoSprite() {
  static std::shared_ptr<Sprite> logo;
  if (logo) return logo;
  constexpr int kSize = 256;
  auto texture = std::make_shared<Texture2D>(kSize, kSize);
  for (int py = 0; py < kSize; ++py)
    for (int px = 0; px < kSize; ++px) {
      const float x = static_cast<float>(px) + 0.5f, y = static_cast<float>(py) + 0.5f;
      const float dx = std::max({24 - x, x - (kSize - 24), 0.0f});
      const float dy = std::max({24 - y, y - (kSize - 24), 0.0f});
      if (std::hypot(dx, dy) > 24) continue;  // outside the rounded badge
      Color c = Color::FromRgb(0x0b1426);
      if (y > 60 && y < 72 && x > 30 && x < kSize - 30) c = Color::FromRgb(0x5b6b8a);  // the track
      for (int i = 0; i < vs::kLaneCount; ++i)
        if (std::hypot(x - (58 + 70 * static_cast<float>(i)), y - 130) < 30)
          c = vs::VSColorValue(static_cast<vs::VSColor>(i));
      texture->SetPixel(px, py, c);
    }
  texture->Apply();
  logo = Sprite::Create(std::move(texture), "Vardo Siege logo");
  return logo;
}

// Spinner frames: a ring with a bright arc a third of a turn further on each frame. The last
// frame repeats the first, because the spinner never shows its last frame and so closes the
// cycle on frame 0.
std::vector<std::shared_ptr<Sprite>> SpinnerSprites() {
  static std::vector<std::shared_ptr<Sprite>> frames;
  if (!frames.empty()) return frames;
  constexpr int kSize = 64;
  constexpr float kPi = 3.14159265f;
  for (int frame = 0; frame < 4; ++frame) {
    const float start = 2 * kPi / 3 * static_cast<float>(frame % 3);
    frames.push_back(Sprites::FromCoverage(kSize, kSize, [start](float x, float y) {
      const float r = std::hypot(x - 32, y - 32);
      if (r < 22 || r > 30) return 0.0f;
      float angle = std::atan2(y - 32, x - 32) - start;
      while (angle < 0) angle += 2 * kPi;
      return angle < 2 * kPi / 3 ? 1.0f : 0.25f;
    }));
  }
  return frames;
}

constexpr const char* kLoadedWindowTemplate = "[Tovu] SplashLoadedWindow";
constexpr const char* kDebugConsoleTemplate = "[Tovu] DebugConsole";

Text& AddText(Transform& parent, const char* name, std::string text, int size, Vec2 anchor,
              Vec2 rectSize, Vec2 position) {
  auto& o = CreateUiObject(name, parent);
  RectOf(o).Place(anchor, rectSize, position);
  auto* label = o.AddComponent<Text>(std::move(text), size);
  label->raycastTarget = false;
  return *label;
}

// The window the splash shows once the intro is over: logo, spinner, status line, version.
void BuildLoadedWindow(SceneObject& root) {
  root.AddComponent<Canvas>()->sortingOrder = 20;
  root.AddComponent<RectTransform>();
  root.GetComponent<Canvas>()->PlaceOnScreen();
  Transform& t = root.GetTransform();

  auto& background = CreateUiObject("Background", t);
  RectOf(background).Stretch();
  background.AddComponent<Image>()->color = SplashColor();

  auto& logoObject = CreateUiObject("Logo", t);
  RectOf(logoObject).Place({0.5f, 0.5f}, {400, 400}, {0, 140});
  auto* logo = logoObject.AddComponent<Image>();
  logo->sprite = LogoSprite();
  logo->type = ImageType::Filled;
  logo->fillMethod = FillMethod::Horizontal;
  // Whole from the start: on a fast start the window is up for well under a second, and a
  // badge still filling in read as one cut off at its right edge.
  logo->fillAmount = 1.0f;
  logo->raycastTarget = false;

  AddText(t, "Title", "VARDO SIEGE", 56, {0.5f, 0.5f}, {640, 80}, {0, -120}).bold = true;

  auto& spinnerObject = CreateUiObject("Spinner", t);
  RectOf(spinnerObject).Place({0.5f, 0}, {72, 72}, {0, 260});
  auto* spinner = spinnerObject.AddComponent<Image>();
  spinner->raycastTarget = false;

  Text& status = AddText(t, "Status", "", 28, {0.5f, 0}, {680, 48}, {0, 180});
  Text& version = AddText(t, "Version", "", 18, {0.5f, 0}, {680, 30}, {0, 40});
  version.color = {1, 1, 1, 0.6f};
  version.Owner().AddComponent<tovu::TovuVersionShow>();

  auto* screen = root.AddComponent<tovu::TovuSplashScreen>();
  screen->logoImage = logo;
  screen->logoAnimate = true;
  screen->logoDelay = 0;
  screen->speedLoadLogo = 0.01f;
  screen->textLoaded = &status;
  // The loader's lines are Russian; an English game shows them in English.
  screen->shownText = [](const std::string& message) {
    return vs::VSLanguage::FromRussian(message);
  };
  screen->spinnerProgress = spinner;
  screen->spriteProgress = SpinnerSprites();
  screen->speedUpdateSpinner = 0.08f;
}

// A canvas on top of everything with the latest log lines; the backquote key shows it.
void BuildDebugConsole(SceneObject& root) {
  root.AddComponent<Canvas>()->sortingOrder = 1000;
  root.AddComponent<RectTransform>();
  root.GetComponent<Canvas>()->PlaceOnScreen();
  auto& panel = CreateUiObject("Panel", root.GetTransform());
  RectOf(panel).anchorMin = {0, 1};
  RectOf(panel).anchorMax = {1, 1};
  RectOf(panel).pivot = {0.5f, 1};
  RectOf(panel).sizeDelta = {-16, 200};
  RectOf(panel).SetAnchoredPosition({0, -8});
  auto* back = panel.AddComponent<Image>();
  back->color = {0, 0, 0, 0.6f};
  back->raycastTarget = false;
  auto& lines = CreateUiObject("Lines", panel.GetTransform());
  RectOf(lines).Stretch(8, 6, 8, 6);
  auto* label = lines.AddComponent<Text>();
  label->fontSize = 15;
  label->alignment = TextAnchor::UpperLeft;
  label->raycastTarget = false;
  auto* console = root.AddComponent<tovu::TovuDebugConsole>();
  console->label = label;
  console->panel = &panel;
  panel.SetActive(false);
}

// The splash: the loader with its core camera and packets, the splash controller with its own
// camera and the intro video, and the background with the video surface.
void BuildSplashScene(Scene& s) {
  const auto* settings =
      Resources::Load<tovu::TovuGameSettingsSo>(tovu::TovuGameSettingsSo::AssetName);
  const Color splash = settings ? settings->splashScreenColor : kSplash;

  auto& coreCameraObject = s.CreateObject("Core Camera");
  auto* coreCamera = coreCameraObject.AddComponent<Camera>();
  coreCamera->depth = -10;
  coreCamera->backgroundColor = splash;

  auto& loaderObject = s.CreateObject("[Tovu] Loader");
  auto* loader = loaderObject.AddComponent<tovu::TovuLoader>();
  loader->coreCamera = coreCamera;
  // Optional: without one the loader goes on with no content packets, so none is no error.
  if (Resources::Exists(tovu::TovuPacketLoader::AssetName))
    loader->packetLoader =
        Resources::Load<tovu::TovuPacketLoader>(tovu::TovuPacketLoader::AssetName);
  else
    Log::Warning("Settings asset \"" + std::string(tovu::TovuPacketLoader::AssetName) +
                 "\" not found: " + Resources::FileFor(tovu::TovuPacketLoader::AssetName).string() +
                 "; no content packets");

  auto& splashCameraObject = s.CreateObject("Splash Camera");
  auto* splashCamera = splashCameraObject.AddComponent<Camera>();
  splashCamera->depth = -5;

  // Made before the start-splash canvas, so it colours the camera before the canvas copies it.
  auto& controllerObject = s.CreateObject("[Tovu] SplashScreenController");
  auto* player = controllerObject.AddComponent<VideoPlayer>();
  player->SetClip(IntroClip(splash));

  auto& canvas = CreateCanvas("[Tovu] StartSplash", 10, &s);
  auto* startSplash = canvas.AddComponent<tovu::TovuStartSplashController>();
  auto& background = CreateUiObject("Background", canvas.GetTransform());
  RectOf(background).Stretch();
  startSplash->backgroud = background.AddComponent<Image>();
  auto& video = CreateUiObject("Video", canvas.GetTransform());
  RectOf(video).Stretch();
  startSplash->videoTexture = video.AddComponent<RawImage>();
  video.AddComponent<tovu::TovuVideoSurface>()->videoPlayer = player;

  auto* controller = controllerObject.AddComponent<tovu::TovuSplashScreenController>();
  controller->disableVideoLogo = false;
  controller->settingsSo = settings;
  controller->splashScreenCamera = splashCamera;
  controller->windowLoadedTemplate = TemplateRef{kLoadedWindowTemplate};
  controller->videoPlayer = player;
  controller->splashScreen = startSplash;
}

}  // namespace

const char* FirstSceneName() { return "Boot"; }

void RegisterScenes() {
  // The first scene is empty: the core brings its systems up from its load and opens the
  // splash, which starts everything else and then opens the scene after it.
  Engine::RegisterScene(FirstSceneName(), [](Scene&) {});
  Engine::RegisterScene(std::string(tovu::TovuGameSettingsSo::SplashScreenSceneName),
                        &BuildSplashScene);
  Engine::RegisterTemplate(kLoadedWindowTemplate, &BuildLoadedWindow);
  Engine::RegisterTemplate(kDebugConsoleTemplate, &BuildDebugConsole);
  RegisterDemoScene();
  RegisterGameTemplates();
  RegisterGameScene();
}

}  // namespace content
