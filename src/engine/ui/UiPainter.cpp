#include "engine/ui/UiPainter.hpp"

#include <cmath>

namespace engine::ui {

void UiPainter::FillRect(const Rect& r, Color c) {
  const Color32 s = Color32::From(c);
  if (s.a == 0 || r.width <= 0 || r.height <= 0) return;
  device_.FillRect(ToTarget(r), s);
}

void UiPainter::DrawTexture(DeviceTexture* texture, const PixelRect* source, const Rect& dest,
                            Color c, bool flipX, bool flipY) {
  if (!texture || dest.width <= 0 || dest.height <= 0) return;
  const Color32 s = Color32::From(c);
  if (s.a == 0) return;
  device_.DrawTexture(*texture, source, ToTarget(dest), s, flipX, flipY);
}

void UiPainter::DrawTexture(DeviceTexture* texture, const Rect& source, const Rect& dest, Color c,
                            bool flipX, bool flipY) {
  // Whole source pixels are copied.
  const PixelRect src{
      static_cast<int>(std::lround(source.x)), static_cast<int>(std::lround(source.y)),
      static_cast<int>(std::lround(source.width)), static_cast<int>(std::lround(source.height))};
  if (src.width <= 0 || src.height <= 0) return;
  DrawTexture(texture, &src, dest, c, flipX, flipY);
}

void UiPainter::DrawTriangles(DeviceTexture* texture, const std::vector<Vertex>& vertices) {
  if (vertices.empty()) return;
  device_.DrawTriangles(texture, vertices);
}

}  // namespace engine::ui
