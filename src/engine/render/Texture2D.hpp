#pragma once
// A texture whose pixels live in memory: sprites drawn in code, screenshots, resized images.
// Rows run bottom to top, like the screen: pixel (x, y) is element y * width + x.
// Pixel changes reach the screen after Apply().
#include <functional>
#include <vector>

#include "engine/Math.hpp"
#include "engine/render/Color32.hpp"
#include "engine/render/GpuTexture.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

class Texture2D : public Texture {
 public:
  // Sizes below 1 are raised to 1; a texture always has a pixel.
  Texture2D(int width, int height, Color fill = Color::Clear());

  // Pixels made when first wanted: `paint` fills the texture (transparent before it) the first
  // time its pixels are read, changed or uploaded. Sprites drawn in code are made so, and a run
  // that never draws them spends neither the time nor the memory.
  void PaintLater(std::function<void(Texture2D&)> paint);

  Color GetPixel(int x, int y) const;  // outside the texture: transparent black
  Color32 GetPixel32(int x, int y) const;
  void SetPixel(int x, int y, Color c);  // outside the texture: ignored
  void SetPixel32(int x, int y, Color32 c);
  const std::vector<Color32>& GetPixels32() const {
    Realise();
    return pixels_;
  }
  // Must hold width * height pixels; anything else is refused with an error line.
  bool SetPixels32(std::vector<Color32> pixels);
  void Fill(Color c);
  // New size, every pixel transparent.
  void Reinitialize(int width, int height);
  // Marks the pixels for upload before the next draw.
  void Apply() { ++version_; }

  DeviceTexture* Upload(RenderDevice& device) override;

 private:
  // Runs a paint still pending (the pixels are the texture's state, however late they come).
  void Realise() const {
    if (paint_) RunPaint();
  }
  void RunPaint() const;

  mutable std::vector<Color32> pixels_;
  mutable std::function<void(Texture2D&)> paint_;
  unsigned version_ = 1;
  unsigned uploadedVersion_ = 0;
  GpuTexture gpu_;
};

}  // namespace engine
