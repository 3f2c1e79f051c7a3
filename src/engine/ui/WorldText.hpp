#pragma once
// Text that hangs at a point of the 3D scene (hit points on a wall, a score object's value):
// projected by the main camera, facing the screen, sized by distance, drawn over the 3D scene
// and under the screen UI.
#include <string>

#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/ui/TextRaster.hpp"

namespace engine {
class Camera;
}

namespace engine::ui {

class UiPainter;

class WorldText : public Component {
 public:
  WorldText();
  explicit WorldText(std::string t);
  ~WorldText() override;

  std::string text;
  Color color = Color::White();
  float characterSize = 0.6f;  // world units from the top to the bottom of a line
  int fontSize = 64;           // pixels the text is drawn at before scaling
  bool bold = true;
  Vec3 offset{};        // from the object's position, world space
  bool outline = true;  // a black rim so it reads on any colour

  // Where it lands on the camera's screen (z: distance); its size in pixels there.
  Vec3 ScreenPosition(const Camera& camera) const;
  // The text drawn over the camera's image; false when it is behind the camera or too small.
  bool Draw(UiPainter& painter, const Camera& camera);

  // Live world texts in active objects, in creation order.
  static std::vector<WorldText*> All();

 private:
  TextRaster raster_;
};

}  // namespace engine::ui
