#include "engine/render/Texture2D.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/Log.hpp"

namespace engine {

Color32 Color32::From(Color c) {
  // Adding 0.5 rounds to nearest where the cast alone would cut off: 0.5 becomes 128, not 127. A
  // full 1.0 gives 255.5, which still fits as 255.
  auto b = [](float v) { return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

Texture2D::Texture2D(int width, int height, Color fill)
    : Texture(std::max(width, 1), std::max(height, 1)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
              Color32::From(fill)) {}

void Texture2D::PaintLater(std::function<void(Texture2D&)> paint) {
  paint_ = std::move(paint);
  std::vector<Color32>().swap(pixels_);  // made again, transparent, when the paint runs
  ++version_;
}

void Texture2D::RunPaint() const {
  std::function<void(Texture2D&)> paint = std::move(paint_);
  paint_ = nullptr;
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Color32{});
  paint(const_cast<Texture2D&>(*this));  // NOLINT(cppcoreguidelines-pro-type-const-cast)
}

Color Texture2D::GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }

Color32 Texture2D::GetPixel32(int x, int y) const {
  Realise();
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                 static_cast<std::size_t>(x)];
}

void Texture2D::SetPixel(int x, int y, Color c) { SetPixel32(x, y, Color32::From(c)); }

void Texture2D::SetPixel32(int x, int y, Color32 c) {
  Realise();
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
          static_cast<std::size_t>(x)] = c;
}

bool Texture2D::SetPixels32(std::vector<Color32> pixels) {
  Realise();
  if (pixels.size() != pixels_.size()) {
    Log::Error("Texture2D.SetPixels32: " + std::to_string(pixels.size()) + " pixels given for a " +
               std::to_string(width_) + " x " + std::to_string(height_) + " texture");
    return false;
  }
  pixels_ = std::move(pixels);
  return true;
}

void Texture2D::Fill(Color c) {
  Realise();
  std::fill(pixels_.begin(), pixels_.end(), Color32::From(c));
}

void Texture2D::Reinitialize(int width, int height) {
  paint_ = nullptr;  // a new, transparent texture
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Color32{});
  gpu_.Reset();
  ++version_;
}

DeviceTexture* Texture2D::Upload(RenderDevice& device) {
  Realise();
  DeviceTexture* t = gpu_.On(device);
  if (!t) {
    auto made = device.CreateTexture(width_, height_, RenderDevice::TextureUse::Sampled);
    if (!made) return nullptr;
    t = made.get();
    gpu_ = GpuTexture(std::move(made), device);
    uploadedVersion_ = 0;
  }
  device.SetScaleMode(*t, ScaleModeOf(filterMode));
  if (uploadedVersion_ != version_) {
    device.UpdateTexture(*t, pixels_, true);
    uploadedVersion_ = version_;
  }
  return t;
}

}  // namespace engine
