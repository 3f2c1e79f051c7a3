/*
 * Copies the target's pose to this object, then its lens and background colour to the camera
 * beside it; without a target nothing changes.
 */
#include "game/camera/BlurCameraFollow.hpp"

#include "engine/SceneObject.hpp"
#include "engine/Transform.hpp"

namespace vs {

void BlurCameraFollow::LateUpdate() {
  if (!target) return;
  const engine::Transform& from = target->GetTransform();
  GetTransform().SetPositionAndRotation(from.Position(), from.Rotation());
  // The pose is set even when this object has no camera.
  if (auto* camera = Owner().GetComponent<engine::Camera>()) {
    camera->fieldOfView = target->fieldOfView;
    camera->nearClipPlane = target->nearClipPlane;
    camera->farClipPlane = target->farClipPlane;
    camera->backgroundColor = target->backgroundColor;
  }
}

}  // namespace vs
