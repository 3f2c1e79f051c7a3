/*
 * Keeps a camera's target as a size and an SDL texture made on demand. Upload reuses the texture
 * held for the device or makes one, and marks the object created, which blocks SetSize until
 * Release drops the texture.
 */
#include "engine/render/RenderTexture.hpp"

#include <algorithm>
#include <string>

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

SDL_Texture* RenderTexture::Upload(const RenderDevice& device) {
  // Set before the texture exists, so even an upload that fails blocks SetSize until Release is
  // called.
  created_ = true;
  SDL_Texture* t = gpu_.On(device);
  if (!t) {
    t = SDL_CreateTexture(device.Renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                          width_, height_);
    if (!t) {
      Log::Error("RenderTexture: cannot make a " + std::to_string(width_) + " x " +
                 std::to_string(height_) + " render target: " + SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    gpu_ = GpuTexture(t, device);
  }
  SDL_SetTextureScaleMode(t, ScaleModeOf(filterMode));
  return t;
}

}  // namespace engine
