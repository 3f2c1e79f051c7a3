#pragma once
// DejaVu Sans (Latin and Cyrillic) through SDL2_ttf, opened once per pixel size and weight and
// kept until the engine goes (the run's state, engine/RunState.hpp). A missing font file is
// reported once; texts then draw nothing.
#include <SDL_ttf.h>

namespace engine::ui {

class Fonts {
 public:
  static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  // Null when the font cannot be opened.
  static TTF_Font* Get(int pixelSize, bool bold);
  static void CloseAll();
  // How many fonts this run has open.
  static int OpenCount();
};

}  // namespace engine::ui
