#pragma once
// A texture made on one render device. It is only handed out while that device is still
// alive; once the device is gone the handle simply reads as empty.
#include <memory>

#include "engine/platform/RenderDevice.hpp"

namespace engine {

class GpuTexture {
 public:
  GpuTexture() = default;
  GpuTexture(std::unique_ptr<DeviceTexture> texture, const RenderDevice& device)
      : texture_(std::move(texture)), owner_(device.Life()), key_(device.Key()) {}

  // The texture when it was made on this device and the device is still alive.
  DeviceTexture* On(const RenderDevice& device) const {
    return texture_ && key_ == device.Key() && !owner_.expired() ? texture_.get() : nullptr;
  }
  void Reset() {
    texture_.reset();
    key_ = nullptr;
    owner_.reset();
  }

 private:
  std::unique_ptr<DeviceTexture> texture_;
  std::weak_ptr<const void> owner_;
  const void* key_ = nullptr;
};

}  // namespace engine
