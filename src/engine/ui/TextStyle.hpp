#pragma once
// How a text is set: pixel size, weight, where lines break and how they line up, and the rim.
namespace engine::ui {

enum class HorizontalAlign { Left, Center, Right };

struct TextStyle {
  int size = 32;
  bool bold = false;
  int wrapWidth = 0;  // pixels; 0 breaks lines only at '\n'
  HorizontalAlign align = HorizontalAlign::Center;
  int outline = 0;  // pixels of black rim baked around the glyphs (the colour tints only the fill)
  bool operator==(const TextStyle&) const = default;
};

}  // namespace engine::ui
