#include "engine/ui/WorldText.hpp"

#include <algorithm>
#include <cmath>

#include "engine/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ComponentRegistry.hpp"
#include "engine/ui/UiPainter.hpp"

namespace engine::ui {

WorldText::WorldText() { ComponentRegistry<WorldText>::Add(this); }
// Delegates to the default constructor, so the object is registered just once.
WorldText::WorldText(std::string t) : WorldText() { text = std::move(t); }
WorldText::~WorldText() { ComponentRegistry<WorldText>::Remove(this); }

std::vector<WorldText*> WorldText::All() {
  std::vector<WorldText*> out;
  for (WorldText* w : ComponentRegistry<WorldText>::Items())
    if (w->IsActiveAndEnabled()) out.push_back(w);
  return out;
}

Vec3 WorldText::ScreenPosition(const Camera& camera) const {
  return camera.WorldToScreenPoint(GetTransform().Position() + offset);
}

bool WorldText::Draw(UiPainter& painter, const Camera& camera) {
  if (text.empty() || color.a <= 0.002f) return false;
  Vec3 s = ScreenPosition(camera);
  if (s.z < camera.nearClipPlane) return false;
  float focal = static_cast<float>(camera.PixelHeight()) * 0.5f /
                std::tan(camera.fieldOfView * kDeg2Rad * 0.5f);
  float linePixels = characterSize * focal / s.z;
  if (linePixels < 3) return false;
  TextStyle style;
  style.size = fontSize;
  style.bold = bold;
  style.outline = outline ? std::max(1, fontSize / 16) : 0;
  DeviceTexture* t = raster_.Get(painter.Device(), text, style);
  if (!t) return false;
  TextRasteriser* rasteriser = TextRaster::Rasteriser();
  const int lineHeight = rasteriser ? rasteriser->LineHeight(fontSize, bold) : 0;
  float fontHeight = lineHeight > 0 ? static_cast<float>(lineHeight + 2 * style.outline)
                                    : static_cast<float>(raster_.Height());
  float k = linePixels / std::max(fontHeight, 1.0f);
  float w = static_cast<float>(raster_.Width()) * k, h = static_cast<float>(raster_.Height()) * k;
  Rect dest{s.x - w * 0.5f, s.y - h * 0.5f, w, h};
  if (dest.XMax() < 0 || dest.x > static_cast<float>(camera.PixelWidth()) || dest.YMax() < 0 ||
      dest.y > static_cast<float>(camera.PixelHeight()))
    return false;
  painter.DrawTexture(t, nullptr, dest, color);
  return true;
}

}  // namespace engine::ui
