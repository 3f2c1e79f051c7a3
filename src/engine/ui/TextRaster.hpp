#pragma once
// The texture of one text, white on transparent (the colour is applied when drawing), made
// again only when the text, its size, weight, wrap width or alignment change.
#include <SDL.h>

#include <string>

#include "engine/render/GpuTexture.hpp"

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

class TextRaster {
 public:
  // Null for an empty text or when no font is available.
  SDL_Texture* Get(const RenderDevice& device, const std::string& text, const TextStyle& style);
  int Width() const { return width_; }
  int Height() const { return height_; }

  // How many texts have been rasterised since start-up (the cache is checked by it).
  static long RasterCount();

 private:
  GpuTexture texture_;
  std::string text_;
  TextStyle style_;
  const void* deviceKey_ = nullptr;
  bool made_ = false;
  bool hadTexture_ = false;
  int width_ = 0, height_ = 0;
};

}  // namespace engine::ui
