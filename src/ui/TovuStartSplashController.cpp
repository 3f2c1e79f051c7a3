/*
 * Hides the video surface when the camera is handed over, shows it on Play, and copies the
 * camera's colour to the background once. SetupCamera must run before Start, or there is no camera
 * to copy from.
 */
#include "ui/TovuStartSplashController.hpp"

#include "engine/SceneObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RawImage.hpp"

namespace tovu {

void TovuStartSplashController::SetupCamera(engine::Camera* camera) {
  _splashScreenCamera = camera;
  if (videoTexture) videoTexture->Owner().SetActive(false);
}

void TovuStartSplashController::Play() {
  if (videoTexture) videoTexture->Owner().SetActive(true);
}

void TovuStartSplashController::Start() {
  if (backgroud && _splashScreenCamera) backgroud->color = _splashScreenCamera->backgroundColor;
}

}  // namespace tovu
