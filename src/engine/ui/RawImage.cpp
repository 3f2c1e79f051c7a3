#include "engine/ui/RawImage.hpp"

#include "engine/ui/UiPainter.hpp"

namespace engine::ui {

void RawImage::Draw(UiPainter& painter, const UiElement& e) {
  Color c = DrawColor(e);
  if (c.a <= 0.002f) return;
  if (!texture) {
    painter.FillRect(e.rect, c);
    return;
  }
  DeviceTexture* t = texture->Upload(painter.Device());
  if (!t) return;
  const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
  const Rect source{uvRect.x * w, (1 - uvRect.y - uvRect.height) * h, uvRect.width * w,
                    uvRect.height * h};
  painter.DrawTexture(t, source, e.rect, c, e.flipX, e.flipY);
}

}  // namespace engine::ui
