#include "engine/render/Camera.hpp"

#include <algorithm>

#include "engine/SceneObject.hpp"
#include "engine/render/ComponentRegistry.hpp"
#include "engine/render/Screen.hpp"

namespace engine {

Camera::Camera() { ComponentRegistry<Camera>::Add(this); }
Camera::~Camera() { ComponentRegistry<Camera>::Remove(this); }

int Camera::PixelWidth() const { return target_ ? target_->Width() : Screen::Width(); }
int Camera::PixelHeight() const { return target_ ? target_->Height() : Screen::Height(); }

float Camera::Aspect() const {
  if (aspect_) return *aspect_;
  return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

Mat4 Camera::WorldToCameraMatrix() const {
  const Transform& t = GetTransform();
  Quat inv = t.Rotation().Inverse();
  Mat4 m = Mat4::TRS({}, inv, {1, 1, 1});
  // Undoing the pose subtracts the position before rotating, so the translation column is the
  // negated position in camera axes.
  Vec3 p = inv * t.Position();
  m.m[12] = -p.x;
  m.m[13] = -p.y;
  m.m[14] = -p.z;
  return m;
}

Mat4 Camera::ProjectionMatrix() const {
  return Mat4::Perspective(fieldOfView, Aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Transform& t = GetTransform();
  Vec3 v = t.Rotation().Inverse() * (world - t.Position());
  if (fieldOfView != lensOf_) {
    lensOf_ = fieldOfView;
    lens_ = 1.0f / std::tan(fieldOfView * kDeg2Rad * 0.5f);
  }
  const float f = lens_;
  float z = std::fabs(v.z) > 1e-6f ? v.z : (v.z < 0 ? -1e-6f : 1e-6f);
  float ndcX = v.x * f / Aspect() / z;
  float ndcY = v.y * f / z;
  return {(ndcX + 1) * 0.5f * static_cast<float>(PixelWidth()),
          (ndcY + 1) * 0.5f * static_cast<float>(PixelHeight()), v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const Transform& t = GetTransform();
  float f = 1.0f / std::tan(fieldOfView * kDeg2Rad * 0.5f);
  float ndcX = screen.x / static_cast<float>(PixelWidth()) * 2 - 1;
  float ndcY = screen.y / static_cast<float>(PixelHeight()) * 2 - 1;
  // With a field of view of 60, f is about 1.732, so the top edge at z = 10 lies about 5.77 up.
  Vec3 v{ndcX * Aspect() / f * screen.z, ndcY / f * screen.z, screen.z};
  return t.Position() + t.Rotation() * v;
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  const Transform& t = GetTransform();
  float f = 1.0f / std::tan(fieldOfView * kDeg2Rad * 0.5f);
  float ndcX = screen.x / static_cast<float>(PixelWidth()) * 2 - 1;
  float ndcY = screen.y / static_cast<float>(PixelHeight()) * 2 - 1;
  Vec3 v{ndcX * Aspect() / f, ndcY / f, 1};
  Vec3 dir = t.Rotation() * v;
  // dir still has a depth of 1 along the view axis here, so scaling it by nearClipPlane lands on
  // the plane; a unit vector would fall short away from the centre.
  return {t.Position() + dir * nearClipPlane, dir.Normalized()};
}

std::vector<Camera*> Camera::AllCameras() {
  std::vector<Camera*> out;
  for (Camera* c : ComponentRegistry<Camera>::Items())
    if (c->IsActiveAndEnabled()) out.push_back(c);
  // Stable, so cameras of equal depth stay in creation order.
  std::stable_sort(out.begin(), out.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

Camera* Camera::Main() {
  Camera* first = nullptr;
  for (Camera* c : ComponentRegistry<Camera>::Items()) {
    if (!c->IsActiveAndEnabled()) continue;
    if (c->Owner().CompareTag("MainCamera")) return c;
    // Only a fallback: the search goes on, as a tagged camera may come later.
    if (!first) first = c;
  }
  return first;
}

}  // namespace engine
