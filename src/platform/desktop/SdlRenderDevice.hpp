#pragma once
// The render device on an SDL renderer: into a window's frame texture, or straight into a
// software surface, whose 3D faces are then filled span by span (SdlSpanFill).
#include <SDL.h>

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "engine/platform/RenderDevice.hpp"

namespace desktop {

// A texture on the renderer; freed only while the renderer is alive (a renderer frees its own
// textures when it goes).
class SdlTexture : public engine::DeviceTexture {
 public:
  SdlTexture(SDL_Texture* texture, int width, int height, std::weak_ptr<const void> life)
      : DeviceTexture(width, height), texture_(texture), life_(std::move(life)) {}
  ~SdlTexture() override {
    if (texture_ && !life_.expired()) SDL_DestroyTexture(texture_);
  }
  SDL_Texture* Sdl() const { return texture_; }
  // The pixels last uploaded, kept where the device fills textured faces itself; empty
  // otherwise (and for render targets, whose pixels only the renderer has).
  const std::vector<Uint32>& Texels() const { return texels_; }
  void KeepTexels(const std::vector<Uint32>& argb) {
    texels_ = argb;
    allOpaque_ = std::all_of(argb.begin(), argb.end(), [](Uint32 p) { return p >> 24 == 0xff; });
  }
  // Whether every kept pixel is opaque (false with none kept).
  bool AllOpaque() const { return allOpaque_ && !texels_.empty(); }

 private:
  SDL_Texture* texture_;
  std::vector<Uint32> texels_;
  bool allOpaque_ = false;
  std::weak_ptr<const void> life_;
};

class SdlRenderDevice : public engine::RenderDevice {
 public:
  // frame: the texture frames are drawn into (a window's), or null for the renderer's own
  // output; pixels: that output's surface when the CPU may write it (a software surface).
  SdlRenderDevice(SDL_Renderer* renderer, SDL_Texture* frame, SDL_Surface* pixels)
      : renderer_(renderer), frame_(frame), pixels_(pixels) {}

  SDL_Renderer* Renderer() const { return renderer_; }

  std::unique_ptr<engine::DeviceTexture> CreateTexture(int width, int height,
                                                       TextureUse use) override;
  void UpdateTexture(engine::DeviceTexture& texture, std::span<const engine::Color32> pixels,
                     bool bottomRowFirst) override;
  void SetScaleMode(engine::DeviceTexture& texture, engine::ScaleMode mode) override;
  bool SetTarget(engine::DeviceTexture* target) override;
  engine::DeviceTexture* Target() const override { return target_; }
  void Clear(engine::Color32 color) override;
  void FillRect(const engine::Rect& rect, engine::Color32 color) override;
  void DrawTexture(engine::DeviceTexture& texture, const engine::PixelRect* source,
                   const engine::Rect& dest, engine::Color32 tint, bool flipX, bool flipY) override;
  void DrawTriangles(engine::DeviceTexture* texture,
                     std::span<const engine::Vertex> vertices) override;
  int DrawGeometry(std::span<const engine::Vertex> vertices,
                   std::span<const engine::GeometryRun> runs) override;
  bool ReadPixels(engine::DeviceTexture* target, int width, int height,
                  std::vector<engine::Color32>& topRowFirst) override;

  static SDL_Texture* Sdl(engine::DeviceTexture* texture) {
    return texture ? static_cast<SdlTexture*>(texture)->Sdl() : nullptr;
  }

 private:
  const SDL_Vertex* ToSdl(std::span<const engine::Vertex> vertices);
  // The frame's own pixels while the frame is the target and may be written directly.
  SDL_Surface* DirectPixels() const;
  // Fills a textured run straight into the pixels; false when its texture's pixels are not
  // kept here (it is then left to the renderer).
  // Whether the source pixels (all without a source) are known to be opaque.
  static bool Opaque(const SdlTexture& texture, const engine::PixelRect* source);
  static bool FillTexturedRun(SDL_Surface& pixels, const SDL_Vertex* sdl,
                              const engine::GeometryRun& run);

  SDL_Renderer* renderer_;
  SDL_Texture* frame_;
  SDL_Surface* pixels_;
  engine::DeviceTexture* target_ = nullptr;
  bool reportedFailure_ = false;
  std::vector<SDL_Vertex> vertices_;  // kept: the geometry pass sends thousands a frame
  std::vector<Uint32> upload_;
};

}  // namespace desktop
