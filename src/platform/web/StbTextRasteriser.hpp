#pragma once
// Text through stb_truetype: the game's DejaVu Sans (Latin and Cyrillic), regular and bold, read
// once from the files the site ships, glyphs drawn as coverage, lines broken at '\n' and between
// words at the wrap width, and the black rim grown round the glyphs. A missing font file is
// reported once; texts then measure and draw nothing.
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/TextRasteriser.hpp"

namespace web {

class StbTextRasteriser : public engine::TextRasteriser {
 public:
  StbTextRasteriser(std::string regularPath, std::string boldPath);
  ~StbTextRasteriser() override;
  StbTextRasteriser(const StbTextRasteriser&) = delete;
  StbTextRasteriser& operator=(const StbTextRasteriser&) = delete;

  engine::Vec2 Measure(std::string_view text, int pixelSize, bool bold) override;
  int LineHeight(int pixelSize, bool bold) override;
  bool Rasterise(std::string_view text, const engine::ui::TextStyle& style, engine::TextImage& out,
                 std::string& error) override;

 private:
  struct Face;
  Face* FaceOf(bool bold);
  float LineWidth(Face& face, float scale, const std::u32string& line);
  void Wrap(Face& face, float scale, const std::u32string& text, int wrapWidth,
            std::vector<std::u32string>& lines);

  std::string paths_[2];
  std::unique_ptr<Face> faces_[2];
  bool tried_[2] = {false, false};
};

}  // namespace web
