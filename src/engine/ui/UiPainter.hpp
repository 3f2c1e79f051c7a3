#pragma once
// Drawing helpers for the UI pass: screen rects (bottom-left origin) in, the device's top-left
// coordinates out, colours and alpha applied as the device's tint, blending on.
#include <vector>

#include "engine/Math.hpp"
#include "engine/platform/RenderDevice.hpp"
#include "engine/render/Rect.hpp"

namespace engine::ui {

class UiPainter {
 public:
  UiPainter(RenderDevice& device, int targetHeight)
      : device_(device), height_(static_cast<float>(targetHeight)) {}
  RenderDevice& Device() const { return device_; }

  Rect ToTarget(const Rect& r) const { return {r.x, height_ - r.y - r.height, r.width, r.height}; }
  Vec2 ToTarget(Vec2 p) const { return {p.x, height_ - p.y}; }

  void FillRect(const Rect& r, Color c);
  // Part of a texture (texture pixels, top-left origin; null for all of it) into a screen rect.
  void DrawTexture(DeviceTexture* texture, const PixelRect* source, const Rect& dest, Color c,
                   bool flipX = false, bool flipY = false);
  // The same with the part in fractional pixels, rounded to whole ones.
  void DrawTexture(DeviceTexture* texture, const Rect& source, const Rect& dest, Color c,
                   bool flipX = false, bool flipY = false);
  // Triangles with target coordinates already set.
  void DrawTriangles(DeviceTexture* texture, const std::vector<Vertex>& vertices);

 private:
  RenderDevice& device_;
  float height_;
};

}  // namespace engine::ui
