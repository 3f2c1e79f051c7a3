#pragma once
// Runs the splash: plays the intro video once the core is past its start (or skips it), then
// puts up the loaded window, and raises the settings' splashScreenLoaded flag at the video's
// end so the loader goes on. A click, a tap or a key while the video plays ends it there.
#include "engine/Component.hpp"
#include "engine/Engine.hpp"
#include "engine/Ref.hpp"
#include "engine/Routine.hpp"

namespace engine {
class Camera;
class VideoPlayer;
}  // namespace engine

namespace tovu {

struct TovuGameSettingsSo;
class TovuStartSplashController;

class TovuSplashScreenController : public engine::Component {
 public:
  bool disableVideoLogo = false;
  const TovuGameSettingsSo* settingsSo = nullptr;  // a settings asset, kept for the run
  engine::Ref<engine::Camera> splashScreenCamera;
  engine::TemplateRef windowLoadedTemplate;
  engine::Ref<engine::VideoPlayer> videoPlayer;
  engine::Ref<TovuStartSplashController> splashScreen;

  // Puts up the loaded window, then hides the background and video surface a frame later.
  engine::Routine LoadLogo();

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  void Subscribe(bool on);
  engine::Routine Instantiate();
  engine::Routine VideoStarted();
  engine::Routine VideoEnded();
  void VideoPlayerOnPrepareCompleted(engine::VideoPlayer& player);
  void VideoPlayerOnStarted(engine::VideoPlayer& player);
  void VideoPlayerOnLoopPointReached(engine::VideoPlayer& player);
};

}  // namespace tovu
