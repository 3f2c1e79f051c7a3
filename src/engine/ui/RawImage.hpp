#pragma once
// Shows any texture as it is, for example what a camera renders into its target texture.
#include <memory>

#include "engine/render/Texture.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine::ui {

class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> texture;
  Rect uvRect{0, 0, 1, 1};  // the part shown, fractions of the texture, bottom-left origin

  void Draw(UiPainter& painter, const UiElement& e) override;
};

}  // namespace engine::ui
