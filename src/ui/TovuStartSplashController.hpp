#pragma once
// The splash's background and video surface. The surface stays hidden until the video has
// played a few frames, so its first decoded frames never flash on screen.
#include "engine/Component.hpp"
#include "engine/Ref.hpp"

namespace engine {
class Camera;
namespace ui {
class Image;
class RawImage;
}  // namespace ui
}  // namespace engine

namespace tovu {

class TovuStartSplashController : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> backgroud;
  engine::Ref<engine::ui::RawImage> videoTexture;

  void SetupCamera(engine::Camera* camera);
  void Play();

  void Start() override;

 private:
  engine::Ref<engine::Camera> _splashScreenCamera;
};

}  // namespace tovu
