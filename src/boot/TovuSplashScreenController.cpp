#include "boot/TovuSplashScreenController.hpp"

#include "core/TovuGameCore.hpp"
#include "engine/Log.hpp"
#include "engine/SceneObject.hpp"
#include "engine/Waits.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/render/Camera.hpp"
#include "engine/video/VideoPlayer.hpp"
#include "settings/TovuGameSettings.hpp"
#include "ui/TovuStartSplashController.hpp"

namespace tovu {

namespace {
using VideoHandler = engine::Delegate<void(engine::VideoPlayer&)>;
}

void TovuSplashScreenController::OnEnable() {
  if (splashScreen) splashScreen->SetupCamera(splashScreenCamera.Get());
  if (disableVideoLogo) return;
  if (!videoPlayer) {
    engine::Log::Error("TovuSplashScreenController on \"" + Owner().Name() +
                       "\": no video player wired and the video is not disabled");
    return;
  }
  Subscribe(true);
  engine::Log::Info("Tovu Video Prepare");
  videoPlayer->Prepare();
}

void TovuSplashScreenController::OnDisable() {
  if (disableVideoLogo) return;
  Subscribe(false);
}

void TovuSplashScreenController::Subscribe(bool on) {
  if (!videoPlayer) return;
  auto prepared =
      VideoHandler::Bind<&TovuSplashScreenController::VideoPlayerOnPrepareCompleted>(this);
  auto started = VideoHandler::Bind<&TovuSplashScreenController::VideoPlayerOnStarted>(this);
  auto ended = VideoHandler::Bind<&TovuSplashScreenController::VideoPlayerOnLoopPointReached>(this);
  if (on) {
    videoPlayer->prepareCompleted += prepared;
    videoPlayer->started += started;
    videoPlayer->loopPointReached += ended;
  } else {
    videoPlayer->prepareCompleted -= prepared;
    videoPlayer->started -= started;
    videoPlayer->loopPointReached -= ended;
  }
}

void TovuSplashScreenController::Start() {
  if (splashScreenCamera && settingsSo)
    splashScreenCamera->backgroundColor = settingsSo->splashScreenColor;
  StartRoutine(Instantiate());
}

void TovuSplashScreenController::Update() {
  if (!videoPlayer || !videoPlayer->IsPlaying()) return;
  const engine::InputSystem* input = engine::InputSystem::Current();
  if (input && (input->PrimaryPointer().pressedThisFrame || input->AnyKeyDown())) {
    engine::Log::Info("Tovu Video skipped");
    videoPlayer->SkipToEnd();
  }
}

engine::Routine TovuSplashScreenController::Instantiate() {
  using CoreState = TovuGameCore::CoreState;
  while (TovuGameCore::State() == CoreState::Unknown ||
         TovuGameCore::State() == CoreState::Starting)
    co_await engine::wait::NextFrame();
  if (disableVideoLogo) {
    co_await LoadLogo();
    co_return;
  }
  if (!videoPlayer) co_return;  // reported when enabled
  while (!videoPlayer->IsPrepared()) co_await engine::wait::NextFrame();
  engine::Log::Info("Tovu Video Play");
  videoPlayer->Play();
}

void TovuSplashScreenController::VideoPlayerOnPrepareCompleted(engine::VideoPlayer&) {
  engine::Log::Info("Tovu Video prepared");
}

void TovuSplashScreenController::VideoPlayerOnStarted(engine::VideoPlayer&) {
  StartRoutine(VideoStarted());
}

void TovuSplashScreenController::VideoPlayerOnLoopPointReached(engine::VideoPlayer&) {
  StartRoutine(VideoEnded());
}

engine::Routine TovuSplashScreenController::VideoStarted() {
  engine::Log::Info("Tovu Video started");
  co_await engine::wait::Frames(5);
  if (splashScreen) splashScreen->Play();
}

engine::Routine TovuSplashScreenController::VideoEnded() {
  if (TovuGameSettings::HasInstance()) TovuGameSettings::Instance()->splashScreenLoaded = true;
  if (videoPlayer) videoPlayer->Pause();  // the last frame stays on the surface
  engine::Log::Info("Tovu VideoPlayerOnLoopPointReached");
  co_await LoadLogo();
}

engine::Routine TovuSplashScreenController::LoadLogo() {
  if (engine::SceneObject* window = engine::Engine::Get().Instantiate(windowLoadedTemplate)) {
    // At the root of the splash scene, whichever scene happens to be active.
    if (engine::Scene* own = Owner().GetScene(); own && window->GetScene() != own)
      engine::Engine::Get().MoveToScene(*window, *own);
  }
  co_await engine::wait::NextFrame();
  if (splashScreen) splashScreen->Owner().SetActive(false);
  co_await engine::wait::NextFrame();
}

}  // namespace tovu
