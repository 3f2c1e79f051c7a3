#pragma once
// The game's font (DejaVu Sans on the desktop, Latin and Cyrillic) at a pixel size and weight:
// how big a text is, and its glyphs' coverage as pixels. Texts are UTF-8.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.hpp"
#include "engine/render/Color32.hpp"
#include "engine/ui/TextStyle.hpp"

namespace engine {

// Pixels of a rasterised text, top row first.
struct TextImage {
  int width = 0, height = 0;
  std::vector<Color32> pixels;
};

class TextRasteriser {
 public:
  virtual ~TextRasteriser() = default;
  // The text on one line, in pixels; zero when the font is missing.
  virtual Vec2 Measure(std::string_view text, int pixelSize, bool bold) = 0;
  // A line's height in pixels; zero when the font is missing.
  virtual int LineHeight(int pixelSize, bool bold) = 0;
  // The text laid out in the style (lines broken at '\n' and at the wrap width, lined up as
  // asked), white glyphs on transparent with the black rim round them. False, with why in
  // error, when it cannot be drawn; empty error when the font is missing (reported once
  // already).
  virtual bool Rasterise(std::string_view text, const ui::TextStyle& style, TextImage& out,
                         std::string& error) = 0;
};

}  // namespace engine
