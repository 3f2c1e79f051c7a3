#include "engine/ui/TextRaster.hpp"

#include "engine/Log.hpp"
#include "engine/platform/CurrentPlatform.hpp"

namespace engine::ui {

namespace {
long gRasterCount = 0;
}

long TextRaster::RasterCount() { return gRasterCount; }

TextRasteriser* TextRaster::Rasteriser() { return platform::Current().text.get(); }

DeviceTexture* TextRaster::Get(RenderDevice& device, const std::string& text,
                               const TextStyle& style) {
  DeviceTexture* cached = texture_.On(device);
  // A failed attempt (empty text, no font) is not retried until something changes.
  if (made_ && text == text_ && style == style_ && deviceKey_ == device.Key() &&
      (cached || !hadTexture_))
    return cached;
  texture_.Reset();
  text_ = text;
  style_ = style;
  deviceKey_ = device.Key();
  made_ = true;
  hadTexture_ = false;
  width_ = height_ = 0;
  if (text.empty()) return nullptr;
  TextRasteriser* rasteriser = Rasteriser();
  if (!rasteriser) return nullptr;
  TextImage image;
  std::string error;
  if (!rasteriser->Rasterise(text, style, image, error)) {
    if (!error.empty()) Log::Error("Text: cannot draw \"" + text + "\": " + error);
    return nullptr;
  }
  ++gRasterCount;
  auto made = device.CreateTexture(image.width, image.height, RenderDevice::TextureUse::Sampled);
  if (!made) return nullptr;  // the device said why
  device.UpdateTexture(*made, image.pixels, false);
  device.SetScaleMode(*made, ScaleMode::Linear);
  width_ = image.width;
  height_ = image.height;
  DeviceTexture* t = made.get();
  texture_ = GpuTexture(std::move(made), device);
  hadTexture_ = true;
  return t;
}

}  // namespace engine::ui
