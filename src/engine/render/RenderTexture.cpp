#include "engine/render/RenderTexture.hpp"

#include <algorithm>

#include "engine/Log.hpp"

namespace engine {

RenderTexture::RenderTexture(int width, int height, int depth)
    : Texture(std::max(width, 1), std::max(height, 1)), depth_(depth) {}

bool RenderTexture::SetSize(int width, int height) {
  if (created_) {
    Log::Warning("RenderTexture: cannot resize a created texture; release it first");
    return false;
  }
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  return true;
}

void RenderTexture::Release() {
  gpu_.Reset();
  created_ = false;
}

DeviceTexture* RenderTexture::Upload(RenderDevice& device) {
  created_ = true;
  DeviceTexture* t = gpu_.On(device);
  if (!t) {
    auto made = device.CreateTexture(width_, height_, RenderDevice::TextureUse::Target);
    if (!made) return nullptr;  // the device said why
    t = made.get();
    gpu_ = GpuTexture(std::move(made), device);
  }
  device.SetScaleMode(*t, ScaleModeOf(filterMode));
  return t;
}

}  // namespace engine
