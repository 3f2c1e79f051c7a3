#pragma once
// Drawing helpers for the UI pass: screen rects (bottom-left origin) in, SDL's top-left
// coordinates out, colours and alpha applied through SDL's modulation, blending on.
#include <SDL.h>

#include <vector>

#include "engine/Math.hpp"
#include "engine/render/Rect.hpp"
#include "engine/render/RenderDevice.hpp"

namespace engine::ui {

class UiPainter {
 public:
  UiPainter(const RenderDevice& device, int targetHeight)
      : device_(device), height_(static_cast<float>(targetHeight)) {}
  const RenderDevice& Device() const { return device_; }
  SDL_Renderer* Sdl() const { return device_.Renderer(); }

  SDL_FRect ToSdl(const Rect& r) const {
    return {r.x, height_ - r.y - r.height, r.width, r.height};
  }
  SDL_FPoint ToSdl(Vec2 p) const { return {p.x, height_ - p.y}; }
  static SDL_Color ToSdlColor(Color c);

  void FillRect(const Rect& r, Color c);
  // Part of a texture (SDL pixel rect, top-left origin; null for all of it) into a screen rect.
  void DrawTexture(SDL_Texture* texture, const SDL_Rect* source, const Rect& dest, Color c,
                   bool flipX = false, bool flipY = false);
  void DrawTexture(SDL_Texture* texture, const SDL_FRect& source, const Rect& dest, Color c,
                   bool flipX = false, bool flipY = false);
  // Triangles with SDL coordinates already set.
  void DrawTriangles(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices);

 private:
  const RenderDevice& device_;
  float height_;
};

}  // namespace engine::ui
