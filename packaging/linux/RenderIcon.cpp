// Renders the game's SVG icon into a square PNG of the size asked for, with SDL_image's own
// rasteriser, so the icon theme's bitmaps are made from the one drawing at build time.
// Usage: vardo-icon SVG SIZE PNG
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s SVG SIZE PNG\n", argv[0]);
    return 2;
  }
  const int size = std::atoi(argv[2]);
  if (size < 8 || size > 1024) {
    std::fprintf(stderr, "vardo-icon: size %s is not between 8 and 1024\n", argv[2]);
    return 2;
  }
  SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
  if (!in) {
    std::fprintf(stderr, "vardo-icon: %s: %s\n", argv[1], SDL_GetError());
    return 1;
  }
  SDL_Surface* image = IMG_LoadSizedSVG_RW(in, size, size);
  SDL_RWclose(in);
  if (!image) {
    std::fprintf(stderr, "vardo-icon: %s does not render: %s\n", argv[1], IMG_GetError());
    return 1;
  }
  const int saved = IMG_SavePNG(image, argv[3]);
  SDL_FreeSurface(image);
  if (saved != 0) {
    std::fprintf(stderr, "vardo-icon: %s cannot be written: %s\n", argv[3], IMG_GetError());
    return 1;
  }
  return 0;
}
