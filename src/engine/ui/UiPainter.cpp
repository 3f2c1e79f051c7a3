/*
 * Issues the UI's draw calls to the SDL renderer. Colours become bytes, rects are flipped to SDL's
 * top-left origin, and draws that would show nothing are dropped early. Blend mode and texture
 * modulation persist between calls, so each method sets what it depends on.
 */
#include "engine/ui/UiPainter.hpp"

#include <cmath>

namespace engine::ui {

SDL_Color UiPainter::ToSdlColor(Color c) {
  // Clamping keeps the cast within a byte, and adding 0.5 rounds to the nearest: 0.55 becomes
  // 140.75 and then 140.
  auto b = [](float v) { return static_cast<Uint8>(Clamp01(v) * 255.0f + 0.5f); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

void UiPainter::FillRect(const Rect& r, Color c) {
  SDL_Color s = ToSdlColor(c);
  if (s.a == 0 || r.width <= 0 || r.height <= 0) return;
  // An opaque fill needs no blending; the mode is put back to blend after the fill.
  SDL_SetRenderDrawBlendMode(Sdl(), s.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(Sdl(), s.r, s.g, s.b, s.a);
  SDL_FRect d = ToSdl(r);
  SDL_RenderFillRectF(Sdl(), &d);
  SDL_SetRenderDrawBlendMode(Sdl(), SDL_BLENDMODE_BLEND);
}

void UiPainter::DrawTexture(SDL_Texture* texture, const SDL_Rect* source, const Rect& dest, Color c,
                            bool flipX, bool flipY) {
  if (!texture || dest.width <= 0 || dest.height <= 0) return;
  SDL_Color s = ToSdlColor(c);
  if (s.a == 0) return;
  // Modulation belongs to the texture, so setting it on each draw lets one texture appear in
  // several colours, as a label and its shadow do.
  SDL_SetTextureColorMod(texture, s.r, s.g, s.b);
  SDL_SetTextureAlphaMod(texture, s.a);
  SDL_FRect d = ToSdl(dest);
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  if (flip)
    SDL_RenderCopyExF(Sdl(), texture, source, &d, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  else
    SDL_RenderCopyF(Sdl(), texture, source, &d);
}

void UiPainter::DrawTexture(SDL_Texture* texture, const SDL_FRect& source, const Rect& dest,
                            Color c, bool flipX, bool flipY) {
  // SDL2 copies whole source pixels.
  SDL_Rect src{static_cast<int>(std::lround(source.x)), static_cast<int>(std::lround(source.y)),
               static_cast<int>(std::lround(source.w)), static_cast<int>(std::lround(source.h))};
  // A source side under half a pixel rounds to 0 and leaves nothing to copy.
  if (src.w <= 0 || src.h <= 0) return;
  DrawTexture(texture, &src, dest, c, flipX, flipY);
}

void UiPainter::DrawTriangles(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices) {
  if (vertices.empty()) return;
  if (texture) {
    // An earlier DrawTexture may have left a tint on the texture; white and full alpha leave the
    // colouring to the vertices.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
  SDL_SetRenderDrawBlendMode(Sdl(), SDL_BLENDMODE_BLEND);
  // With no index list, each three vertices in a row form one triangle, so corners are repeated
  // where triangles meet.
  SDL_RenderGeometry(Sdl(), texture, vertices.data(), static_cast<int>(vertices.size()), nullptr,
                     0);
}

}  // namespace engine::ui
