#pragma once
// The texture of one text, white on transparent (the colour is applied when drawing), made
// again only when the text, its size, weight, wrap width or alignment change. The glyphs come
// from the running engine's text rasteriser.
#include <string>

#include "engine/platform/RenderDevice.hpp"
#include "engine/platform/TextRasteriser.hpp"
#include "engine/render/GpuTexture.hpp"
#include "engine/ui/TextStyle.hpp"

namespace engine::ui {

class TextRaster {
 public:
  // Null for an empty text or when no font is available.
  DeviceTexture* Get(RenderDevice& device, const std::string& text, const TextStyle& style);
  int Width() const { return width_; }
  int Height() const { return height_; }

  // How many texts have been rasterised since start-up (the cache is checked by it).
  static long RasterCount();
  // The running engine's text rasteriser; null without an engine or when its platform has none.
  static TextRasteriser* Rasteriser();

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
