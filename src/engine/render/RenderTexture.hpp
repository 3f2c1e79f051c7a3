#pragma once
// A texture a camera draws into, shown elsewhere by a raw image or read back into a Texture2D.
// The size can change only while it is released.
#include "engine/render/GpuTexture.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, int depth = 24);

  int Depth() const { return depth_; }
  // Refused (with a warning) while created: release first.
  bool SetSize(int width, int height);
  void Create() { created_ = true; }
  void Release();
  bool IsCreated() const { return created_; }

  // Drawing into or sampling a released texture creates it again.
  DeviceTexture* Upload(RenderDevice& device) override;

 private:
  int depth_;
  bool created_ = false;
  GpuTexture gpu_;
};

}  // namespace engine
