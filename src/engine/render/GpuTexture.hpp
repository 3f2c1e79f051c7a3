#pragma once
// A texture that lives on one SDL renderer. It frees itself only while that renderer is
// still alive; once the renderer is gone the handle simply reads as empty.
#include <SDL.h>

#include <memory>

#include "engine/render/RenderDevice.hpp"

namespace engine {

class GpuTexture {
 public:
  GpuTexture() = default;
  GpuTexture(SDL_Texture* texture, const RenderDevice& device)
      : texture_(texture), owner_(device.Life()), key_(device.Key()) {}
  ~GpuTexture() { Reset(); }
  GpuTexture(const GpuTexture&) = delete;
  GpuTexture& operator=(const GpuTexture&) = delete;
  GpuTexture(GpuTexture&& o) noexcept { *this = std::move(o); }
  GpuTexture& operator=(GpuTexture&& o) noexcept {
    if (this != &o) {
      Reset();
      texture_ = o.texture_;
      owner_ = std::move(o.owner_);
      key_ = o.key_;
      o.texture_ = nullptr;
      o.key_ = nullptr;
    }
    return *this;
  }

  // The texture when it was made on this device and the device is still alive.
  SDL_Texture* On(const RenderDevice& device) const {
    return texture_ && key_ == device.Key() && !owner_.expired() ? texture_ : nullptr;
  }
  void Reset() {
    if (texture_ && !owner_.expired()) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    key_ = nullptr;
    owner_.reset();
  }

 private:
  SDL_Texture* texture_ = nullptr;
  std::weak_ptr<const void> owner_;
  const void* key_ = nullptr;
};

}  // namespace engine
