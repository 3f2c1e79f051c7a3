#pragma once
// Something the renderer can sample: a texture made in code (Texture2D) or a camera's render
// target (RenderTexture). Sizes in pixels.
#include "engine/platform/RenderDevice.hpp"

namespace engine {

enum class FilterMode { Point, Bilinear };

class Texture {
 public:
  virtual ~Texture() = default;
  int Width() const { return width_; }
  int Height() const { return height_; }
  FilterMode filterMode = FilterMode::Bilinear;

  // The texture on this device, made or refreshed as needed; null when it cannot be made.
  virtual DeviceTexture* Upload(RenderDevice& device) = 0;

 protected:
  Texture(int w, int h) : width_(w), height_(h) {}
  static ScaleMode ScaleModeOf(FilterMode m) {
    return m == FilterMode::Point ? ScaleMode::Nearest : ScaleMode::Linear;
  }
  int width_;
  int height_;
};

}  // namespace engine
