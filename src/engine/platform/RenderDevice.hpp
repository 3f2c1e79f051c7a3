#pragma once
// What the renderer draws with, whatever the machine: textures made from RGBA pixels, a frame
// of the game's logical size (or a texture) to draw into, coloured and textured triangles,
// textured quads (UI images, texts, sprites), plain rectangles, and reading a picture back.
//
// Coordinates are the target's pixels from its top-left corner, y down; texture coordinates
// run 0..1 from the texture's top-left corner. Every draw but the 3D geometry blends over what
// is there; an opaque colour simply overwrites.
//
// Textures hold a token of the device's life: a device frees its own textures when it goes,
// so a texture that outlives its device frees nothing and reads as empty.
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "engine/Math.hpp"
#include "engine/render/Color32.hpp"
#include "engine/render/Rect.hpp"

namespace engine {

enum class ScaleMode { Nearest, Linear };

// One corner of a triangle: where it lands, its colour (multiplying the texture's) and its
// place in the texture.
struct Vertex {
  Vec2 position;
  Color32 color;
  Vec2 uv;
};

// A rectangle of whole texture pixels, top-left origin.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  constexpr bool operator==(const PixelRect&) const = default;
};

class DeviceTexture {
 public:
  DeviceTexture(int width, int height) : width_(width), height_(height) {}
  virtual ~DeviceTexture() = default;
  DeviceTexture(const DeviceTexture&) = delete;
  DeviceTexture& operator=(const DeviceTexture&) = delete;
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  int width_, height_;
};

// Consecutive triangles of the 3D pass that share a texture (null: flat colour only).
struct GeometryRun {
  std::size_t first = 0;  // index of the run's first vertex
  std::size_t count = 0;  // vertices, three a triangle
  DeviceTexture* texture = nullptr;
};

class RenderDevice {
 public:
  RenderDevice() : life_(std::make_shared<char>(0)) {}
  virtual ~RenderDevice() = default;
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  std::weak_ptr<const void> Life() const { return life_; }
  const void* Key() const { return life_.get(); }

  // ---- textures ------------------------------------------------------------------------------
  enum class TextureUse { Sampled, Target };
  // A blending texture of that size, sampled by draws or drawn into; null, with an error line,
  // when the device cannot make one.
  virtual std::unique_ptr<DeviceTexture> CreateTexture(int width, int height, TextureUse use) = 0;
  // Width x height pixels; rows bottom to top when bottomRowFirst, else top to bottom.
  virtual void UpdateTexture(DeviceTexture& texture, std::span<const Color32> pixels,
                             bool bottomRowFirst) = 0;
  virtual void SetScaleMode(DeviceTexture& texture, ScaleMode mode) = 0;

  // ---- the target -------------------------------------------------------------------------
  // Null: the frame. False, with the target unchanged, when the device refuses it.
  virtual bool SetTarget(DeviceTexture* target) = 0;
  virtual DeviceTexture* Target() const = 0;
  // Every pixel of the target, opaque.
  virtual void Clear(Color32 color) = 0;

  // ---- drawing ----------------------------------------------------------------------------
  virtual void FillRect(const Rect& rect, Color32 color) = 0;
  // Part of the texture (all of it without a source) into the rect, tinted (alpha included),
  // mirrored as asked.
  virtual void DrawTexture(DeviceTexture& texture, const PixelRect* source, const Rect& dest,
                           Color32 tint, bool flipX, bool flipY) = 0;
  // Blended triangles, three vertices each; the texture is taken untinted.
  virtual void DrawTriangles(DeviceTexture* texture, std::span<const Vertex> vertices) = 0;
  // The 3D pass: opaque triangles in the order given, run by run. Returns the draw calls it
  // took (a device may fill flat runs itself and count none for them).
  virtual int DrawGeometry(std::span<const Vertex> vertices, std::span<const GeometryRun> runs) = 0;

  // ---- reading back -------------------------------------------------------------------------
  // The target's (null: the frame's) width x height pixels, top row first; false, with an error
  // line, when they cannot be read.
  virtual bool ReadPixels(DeviceTexture* target, int width, int height,
                          std::vector<Color32>& topRowFirst) = 0;

 private:
  std::shared_ptr<const void> life_;
};

}  // namespace engine
