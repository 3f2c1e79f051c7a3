/*
 * Looks up the main camera at start only when none was assigned, after the singleton base has
 * started.
 */
#include "game/camera/VSGlobalCameraController.hpp"

#include "engine/Waits.hpp"

namespace vs {

engine::Routine VSGlobalCameraController::EnableBlur() { co_await engine::wait::NextFrame(); }

void VSGlobalCameraController::Start() {
  TovuSingleton::Start();
  if (!mainCamera) mainCamera = engine::Camera::Main();
}

}  // namespace vs
