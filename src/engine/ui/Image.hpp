#pragma once
// A UI picture: a sprite (or a plain colour rect without one) tinted by the colour; simple,
// sliced (borders kept, middle stretched) or filled (a gauge: part of it shown by fillAmount,
// across, up, or round like a clock hand).
#include <memory>

#include "engine/platform/RenderDevice.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Sprite.hpp"

namespace engine::ui {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// fillOrigin values per method.
enum class OriginHorizontal { Left = 0, Right = 1 };
enum class OriginVertical { Bottom = 0, Top = 1 };
enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1;  // read clamped to 0..1
  bool fillClockwise = true;
  bool preserveAspect = false;

  void Draw(UiPainter& painter, const UiElement& e) override;

 private:
  void DrawFilled(UiPainter& painter, const UiElement& e, DeviceTexture* texture,
                  const Rect& source, Color c);
  void DrawRadial(UiPainter& painter, const UiElement& e, DeviceTexture* texture,
                  const Rect& source, Color c, float amount);
  void DrawSliced(UiPainter& painter, const UiElement& e, DeviceTexture* texture,
                  const Rect& source, Color c);
};

}  // namespace engine::ui
