#pragma once
// A UI label: UTF-8 text (Latin and Cyrillic) in DejaVu Sans, aligned in its rect and wrapped
// at its width. The text's texture is made again only when the text, size, weight or wrap
// width change; colour and fades cost nothing.
#include <string>

#include "engine/ui/Graphic.hpp"
#include "engine/ui/TextRaster.hpp"

namespace engine::ui {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Graphic {
 public:
  Text() = default;
  explicit Text(std::string t, int size = 32) : text(std::move(t)), fontSize(size) {}

  std::string text;
  int fontSize = 32;  // pixels
  bool bold = false;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;  // wrap at the rect's width; otherwise only at '\n'
  bool shadow = false;
  Color shadowColor{0, 0, 0, 0.55f};
  Vec2 shadowOffset{2, -2};

  // Width and height of one line of the current text, unwrapped.
  Vec2 PreferredSize() const;
  void Draw(UiPainter& painter, const UiElement& e) override;

 private:
  TextRaster raster_;
};

}  // namespace engine::ui
