#pragma once
// Keeps the main camera for whoever needs it. The blur switches are kept for the menus that
// once called them; the blur behind the panels works on its own.
#include "core/TovuSingleton.hpp"
#include "engine/Ref.hpp"
#include "engine/Routine.hpp"
#include "engine/render/Camera.hpp"

namespace vs {

class VSGlobalCameraController : public tovu::TovuSingleton<VSGlobalCameraController> {
 public:
  engine::Ref<engine::Camera> mainCamera;

  // Waits one frame and ends.
  engine::Routine EnableBlur();
  void DisableBlur() {}

  // Without a camera given, the scene's main camera.
  void Start() override;
};

}  // namespace vs
