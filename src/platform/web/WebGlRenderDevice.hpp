#pragma once
// Draws on the GPU through WebGL 2: the frame is a texture of the logical size held by a
// framebuffer, textures are GL textures, and consecutive draws that share a texture and a blend
// go to the GPU as one batch. Every target, the frame included, keeps its top row at GL row 0,
// the way uploaded pixels arrive, so a target reads back top row first and samples like any
// other texture.
#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/platform/RenderDevice.hpp"

namespace web {

class WebGlTexture : public engine::DeviceTexture {
 public:
  WebGlTexture(GLuint texture, GLuint framebuffer, int width, int height,
               std::weak_ptr<const void> device)
      : engine::DeviceTexture(width, height),
        texture_(texture),
        framebuffer_(framebuffer),
        device_(std::move(device)) {}
  ~WebGlTexture() override;
  GLuint Texture() const { return texture_; }
  GLuint Framebuffer() const { return framebuffer_; }

 private:
  GLuint texture_;
  GLuint framebuffer_;  // 0 unless it is drawn into
  std::weak_ptr<const void> device_;
};

class WebGlRenderDevice : public engine::RenderDevice {
 public:
  // Needs a current WebGL 2 context. Null, with an error line, when the shaders do not build.
  static std::unique_ptr<WebGlRenderDevice> Create(int frameWidth, int frameHeight);
  ~WebGlRenderDevice() override;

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

  // The finished frame onto the canvas's drawing buffer (width x height device pixels),
  // letterboxed to keep the logical screen's shape.
  void PresentFrame(int canvasWidth, int canvasHeight);
  // Draw calls sent since the last frame was presented.
  int DrawCalls() const { return drawCalls_; }

 private:
  WebGlRenderDevice(int frameWidth, int frameHeight)
      : frameWidth_(frameWidth), frameHeight_(frameHeight) {}
  bool Build();
  // What a batch shares: the texture (0: colour only) and whether it blends.
  void Batch(GLuint texture, bool blend);
  void Push(const engine::Vertex& v);
  void Flush();
  void BindTarget(GLuint framebuffer, int width, int height, bool flipToScreen);

  struct GpuVertex {
    float x, y;
    std::uint8_t r, g, b, a;
    float u, v;
  };

  int frameWidth_, frameHeight_;
  GLuint program_ = 0, vertexArray_ = 0, buffer_ = 0, white_ = 0;
  GLint viewportLocation_ = -1, flipLocation_ = -1;
  std::unique_ptr<WebGlTexture> frame_;
  engine::DeviceTexture* target_ = nullptr;
  GLuint batchTexture_ = 0;
  bool batchBlend_ = true;
  std::vector<GpuVertex> batch_;
  std::vector<engine::Color32> flipped_;
  int drawCalls_ = 0;
};

}  // namespace web
