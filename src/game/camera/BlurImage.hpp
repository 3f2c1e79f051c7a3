#pragma once
// The small blur picture, softened and stretched over the screen. The camera's low-resolution
// picture is read back (a few thousand pixels), smoothed with a small tent filter and enlarged
// bilinearly four times on the CPU; the software renderer's own stretch then only has a short
// way to go, so no blocks show.
#include <memory>
#include <vector>

#include "engine/render/Texture2D.hpp"
#include "engine/ui/RawImage.hpp"

namespace vs {

class BlurImage : public engine::ui::RawImage {
 public:
  static constexpr int Enlarge = 4;

  void Draw(engine::ui::UiPainter& painter, const engine::ui::UiElement& e) override;

 private:
  std::unique_ptr<engine::Texture2D> soft_;
  std::vector<engine::Color32> scratch_;
};

}  // namespace vs
