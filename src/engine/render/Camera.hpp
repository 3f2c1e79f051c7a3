#pragma once
// A perspective camera. It looks along its object's forward (+z) axis and draws the scene
// into the screen, or into its target texture when it has one (a raw image can show that).
// Screen points are pixels of what it draws into, origin bottom-left, y up; a point's z is
// its distance in front of the camera along the view axis.
#include <memory>
#include <optional>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Ray.hpp"
#include "engine/render/RenderTexture.hpp"

namespace engine {

enum class CameraClearFlags { SolidColor, Nothing };

class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Color backgroundColor = Color::FromRgb(0x1b2b45);
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  float depth = 0;             // cameras draw in rising depth order
  unsigned cullingMask = ~0u;  // bit n set: objects on layer n are drawn

  const std::shared_ptr<RenderTexture>& TargetTexture() const { return target_; }
  void SetTargetTexture(std::shared_ptr<RenderTexture> t) { target_ = std::move(t); }

  // Width over height: the target's, unless set by hand.
  float Aspect() const;
  void SetAspect(float a) { aspect_ = a; }
  void ResetAspect() { aspect_.reset(); }
  int PixelWidth() const;
  int PixelHeight() const;

  Vec3 WorldToScreenPoint(Vec3 world) const;
  // x, y in screen pixels, z the distance in front of the camera.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // From the near plane through the screen point, direction unit length.
  Ray ScreenPointToRay(Vec2 screen) const;
  Ray ScreenPointToRay(Vec3 screen) const { return ScreenPointToRay(Vec2{screen.x, screen.y}); }

  // World to camera space (camera at the origin looking along +z; scale ignored).
  Mat4 WorldToCameraMatrix() const;
  Mat4 ProjectionMatrix() const;

  // The enabled camera tagged "MainCamera", otherwise the first enabled camera; null if none.
  static Camera* Main();
  // Enabled cameras in active objects, in drawing order (depth, then creation).
  static std::vector<Camera*> AllCameras();

 private:
  std::shared_ptr<RenderTexture> target_;
  std::optional<float> aspect_;
  // 1 / tan(fieldOfView / 2), worked out again only when the field of view changes: labels and
  // numbers project through it many times a frame.
  mutable float lensOf_ = -1;
  mutable float lens_ = 0;
};

}  // namespace engine
