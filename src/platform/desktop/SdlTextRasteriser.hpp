#pragma once
// The desktop's text: DejaVu Sans (Latin and Cyrillic) through SDL2_ttf, each pixel size and
// weight opened once and kept while the rasteriser lives. A missing font file is reported once;
// texts then measure and draw nothing.
#include <SDL_ttf.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "engine/platform/TextRasteriser.hpp"

namespace desktop {

class SdlTextRasteriser : public engine::TextRasteriser {
 public:
  static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  SdlTextRasteriser() = default;
  ~SdlTextRasteriser() override;
  SdlTextRasteriser(const SdlTextRasteriser&) = delete;
  SdlTextRasteriser& operator=(const SdlTextRasteriser&) = delete;

  engine::Vec2 Measure(std::string_view text, int pixelSize, bool bold) override;
  int LineHeight(int pixelSize, bool bold) override;
  bool Rasterise(std::string_view text, const engine::ui::TextStyle& style, engine::TextImage& out,
                 std::string& error) override;

  // The font at that size (clamped to 4..512) and weight; null when it cannot be opened.
  TTF_Font* Font(int pixelSize, bool bold);

 private:
  bool started_ = false;
  bool failed_ = false;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  std::set<std::string> missing_;  // reported once, not tried again
};

}  // namespace desktop
