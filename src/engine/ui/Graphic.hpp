#pragma once
// Base of every UI element that draws: a colour, and whether it catches the pointer.
// Its rect is its object's RectTransform.
#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "engine/render/Rect.hpp"

namespace engine::ui {

class Button;
class UiPainter;
class RectTransform;

// One graphic as the UI walk found it this frame.
struct UiElement {
  class Graphic* graphic = nullptr;
  Rect rect;  // screen pixels
  bool flipX = false, flipY = false;
  Vec2 scale{1, 1};          // the rect transform's scale on screen, sign dropped
  float alpha = 1;           // the canvas groups above, multiplied
  bool interactable = true;  // every canvas group above allows interaction
  bool blocksRaycasts = true;
};

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  RectTransform* GetRectTransform() const;
  // The colour drawn this frame: the graphic's own, tinted by the button showing its state
  // through it, faded by the canvas groups above.
  Color DrawColor(const UiElement& e) const;
  virtual void Draw(UiPainter& painter, const UiElement& e) = 0;

 private:
  friend class Button;
  Ref<Button> tintSource_;
};

}  // namespace engine::ui
