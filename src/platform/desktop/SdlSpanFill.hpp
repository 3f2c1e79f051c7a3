#pragma once
// SDL's software renderer fills a triangle by testing every pixel of its bounding box, and pays
// a good deal for each triangle besides. So where the frame's pixels can be written directly,
// flat faces are filled here instead, one span of pixels a row, to the same pixels.
#include <SDL.h>

#include <span>

namespace desktop {

// Fills the triangle's pixels with one opaque colour, exactly as SDL's software renderer
// would: corners cut to whole pixels (towards zero), then every pixel whose centre lies inside,
// a centre on a left or top edge counting in and one on a right or bottom edge out.
void FillFlatTriangle(SDL_Surface& surface, const SDL_Vertex* v, Uint32 argb);

// A texture's pixels kept on the CPU, top row first, each one ARGB word.
struct TexelGrid {
  std::span<const Uint32> texels;
  int width = 0, height = 0;
};

// Fills the same pixels FillFlatTriangle would with the texture mapped across the triangle by
// its corners' coordinates (nearest texel, no perspective), each texel's colour scaled by the
// first corner's colour; alphaMask is or-ed into every pixel. Within a texel of where SDL's own
// textured triangles sample.
void FillTexturedTriangle(SDL_Surface& surface, const SDL_Vertex* v, const TexelGrid& texels,
                          Uint32 alphaMask);

// Whether the surface's pixels may be written directly: there, unlocked, 32-bit ARGB.
bool WritableFrame(const SDL_Surface* s);

}  // namespace desktop
