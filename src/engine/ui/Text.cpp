#include "engine/ui/Text.hpp"

#include <cmath>

#include "engine/ui/UiPainter.hpp"

namespace engine::ui {

Vec2 Text::PreferredSize() const {
  TextRasteriser* rasteriser = TextRaster::Rasteriser();
  if (!rasteriser || text.empty()) return {};
  return rasteriser->Measure(text, fontSize, bold);
}

void Text::Draw(UiPainter& painter, const UiElement& e) {
  Color c = DrawColor(e);
  if (c.a <= 0.002f || text.empty()) return;
  int column = static_cast<int>(alignment) % 3;
  int row = static_cast<int>(alignment) / 3;
  TextStyle style;
  style.size = fontSize;
  style.bold = bold;
  style.align = column == 0   ? HorizontalAlign::Left
                : column == 1 ? HorizontalAlign::Center
                              : HorizontalAlign::Right;
  float sx = e.scale.x > 1e-4f ? e.scale.x : 1.0f, sy = e.scale.y > 1e-4f ? e.scale.y : 1.0f;
  style.wrapWidth = wrap ? std::max(1, static_cast<int>(std::floor(e.rect.width / sx))) : 0;
  DeviceTexture* t = raster_.Get(painter.Device(), text, style);
  if (!t) return;
  float w = static_cast<float>(raster_.Width()) * sx, h = static_cast<float>(raster_.Height()) * sy;
  const Rect& r = e.rect;
  float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - w) * 0.5f : r.XMax() - w;
  float y = row == 0 ? r.YMax() - h : row == 1 ? r.y + (r.height - h) * 0.5f : r.y;
  // Whole pixels keep the glyphs sharp.
  Rect dest{std::round(x), std::round(y), w, h};
  if (shadow) {
    Color s = shadowColor;
    s.a *= c.a;
    painter.DrawTexture(t, nullptr, {dest.x + shadowOffset.x, dest.y + shadowOffset.y, w, h}, s);
  }
  painter.DrawTexture(t, nullptr, dest, c);
}

}  // namespace engine::ui
