#include "platform/web/StbTextRasteriser.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/Log.hpp"
#include "engine/platform/NotificationCenter.hpp"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace web {

struct StbTextRasteriser::Face {
  std::vector<unsigned char> file;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;
};

namespace {

// The code points of a UTF-8 text; a byte that starts no whole character reads as U+FFFD.
std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = engine::Utf8CharLength(text, i);
    if (length == 0) {
      out.push_back(0xfffd);
      ++i;
      continue;
    }
    const auto lead = static_cast<unsigned char>(text[i]);
    char32_t code = length == 1 ? lead : lead & (0x7fu >> length);
    for (std::size_t k = 1; k < length; ++k)
      code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3fu);
    out.push_back(code);
    i += length;
  }
  return out;
}

// Grows the coverage by radius pixels in every direction (a disc), for the rim.
std::vector<std::uint8_t> GrowCoverage(const std::vector<std::uint8_t>& in, int w, int h,
                                       int radius, int& outW, int& outH) {
  outW = w + 2 * radius;
  outH = h + 2 * radius;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(outW) * static_cast<std::size_t>(outH));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint8_t a = in[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                static_cast<std::size_t>(x)];
      if (!a) continue;
      for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
          if (dx * dx + dy * dy > radius * radius + radius) continue;
          std::uint8_t& o =
              out[static_cast<std::size_t>(y + radius + dy) * static_cast<std::size_t>(outW) +
                  static_cast<std::size_t>(x + radius + dx)];
          o = std::max(o, a);
        }
    }
  return out;
}

}  // namespace

StbTextRasteriser::StbTextRasteriser(std::string regularPath, std::string boldPath)
    : paths_{std::move(regularPath), std::move(boldPath)} {}

StbTextRasteriser::~StbTextRasteriser() = default;

StbTextRasteriser::Face* StbTextRasteriser::FaceOf(bool bold) {
  const int i = bold ? 1 : 0;
  if (faces_[i]) return faces_[i].get();
  if (tried_[i]) return nullptr;
  tried_[i] = true;
  auto face = std::make_unique<Face>();
  std::ifstream in(paths_[i], std::ios::binary);
  face->file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (face->file.empty() || !stbtt_InitFont(&face->info, face->file.data(),
                                            stbtt_GetFontOffsetForIndex(face->file.data(), 0))) {
    engine::Log::Error("Fonts: cannot open " + paths_[i]);
    return nullptr;
  }
  stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
  faces_[i] = std::move(face);
  return faces_[i].get();
}

float StbTextRasteriser::LineWidth(Face& face, float scale, const std::u32string& line) {
  float width = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&face.info, static_cast<int>(line[i]), &advance, &bearing);
    width += static_cast<float>(advance) * scale;
    if (i + 1 < line.size())
      width += static_cast<float>(stbtt_GetCodepointKernAdvance(
                   &face.info, static_cast<int>(line[i]), static_cast<int>(line[i + 1]))) *
               scale;
  }
  return width;
}

void StbTextRasteriser::Wrap(Face& face, float scale, const std::u32string& text, int wrapWidth,
                             std::vector<std::u32string>& lines) {
  std::u32string paragraph;
  auto breakParagraph = [&] {
    if (wrapWidth <= 0 || LineWidth(face, scale, paragraph) <= static_cast<float>(wrapWidth)) {
      lines.push_back(paragraph);
      return;
    }
    std::u32string line;
    std::size_t start = 0;
    while (start <= paragraph.size()) {
      std::size_t end = paragraph.find(U' ', start);
      if (end == std::u32string::npos) end = paragraph.size();
      const std::u32string word = paragraph.substr(start, end - start);
      const std::u32string tried = line.empty() ? word : line + U' ' + word;
      if (!line.empty() && LineWidth(face, scale, tried) > static_cast<float>(wrapWidth)) {
        lines.push_back(line);
        line = word;
      } else {
        line = tried;
      }
      start = end + 1;
    }
    lines.push_back(line);
  };
  for (char32_t c : text) {
    if (c == U'\n') {
      breakParagraph();
      paragraph.clear();
    } else {
      paragraph.push_back(c);
    }
  }
  breakParagraph();
}

engine::Vec2 StbTextRasteriser::Measure(std::string_view text, int pixelSize, bool bold) {
  Face* face = FaceOf(bold);
  if (!face) return {};
  const float scale = stbtt_ScaleForMappingEmToPixels(
      &face->info, static_cast<float>(std::clamp(pixelSize, 4, 512)));
  return {std::ceil(LineWidth(*face, scale, DecodeUtf8(text))),
          static_cast<float>(LineHeight(pixelSize, bold))};
}

int StbTextRasteriser::LineHeight(int pixelSize, bool bold) {
  Face* face = FaceOf(bold);
  if (!face) return 0;
  const float scale = stbtt_ScaleForMappingEmToPixels(
      &face->info, static_cast<float>(std::clamp(pixelSize, 4, 512)));
  return static_cast<int>(std::ceil(static_cast<float>(face->ascent - face->descent) * scale));
}

bool StbTextRasteriser::Rasterise(std::string_view text, const engine::ui::TextStyle& style,
                                  engine::TextImage& out, std::string& error) {
  Face* face = FaceOf(style.bold);
  if (!face) {
    error.clear();  // reported when the font was looked for
    return false;
  }
  const float scale = stbtt_ScaleForMappingEmToPixels(
      &face->info, static_cast<float>(std::clamp(style.size, 4, 512)));
  std::vector<std::u32string> lines;
  Wrap(*face, scale, DecodeUtf8(text), style.wrapWidth, lines);
  const int lineHeight = LineHeight(style.size, style.bold);
  const int lineSkip = static_cast<int>(
      std::ceil(static_cast<float>(face->ascent - face->descent + face->lineGap) * scale));
  int width = 1;
  for (const auto& line : lines)
    width = std::max(width, static_cast<int>(std::ceil(LineWidth(*face, scale, line))));
  const int height =
      std::max(1, lineHeight + lineSkip * static_cast<int>(lines.empty() ? 0 : lines.size() - 1));
  std::vector<std::uint8_t> coverage(static_cast<std::size_t>(width) *
                                     static_cast<std::size_t>(height));
  const float baseline = static_cast<float>(face->ascent) * scale;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::u32string& line = lines[n];
    const float lineWidth = LineWidth(*face, scale, line);
    using engine::ui::HorizontalAlign;
    float x = style.align == HorizontalAlign::Left    ? 0
              : style.align == HorizontalAlign::Right ? static_cast<float>(width) - lineWidth
                                                      : (static_cast<float>(width) - lineWidth) / 2;
    const float y = baseline + static_cast<float>(lineSkip) * static_cast<float>(n);
    for (std::size_t i = 0; i < line.size(); ++i) {
      const int code = static_cast<int>(line[i]);
      int advance = 0, bearing = 0;
      stbtt_GetCodepointHMetrics(&face->info, code, &advance, &bearing);
      int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      const float shift = x - std::floor(x);
      stbtt_GetCodepointBitmapBoxSubpixel(&face->info, code, scale, scale, shift, 0, &x0, &y0, &x1,
                                          &y1);
      const int gw = x1 - x0, gh = y1 - y0;
      if (gw > 0 && gh > 0) {
        std::vector<std::uint8_t> glyph(static_cast<std::size_t>(gw) *
                                        static_cast<std::size_t>(gh));
        stbtt_MakeCodepointBitmapSubpixel(&face->info, glyph.data(), gw, gh, gw, scale, scale,
                                          shift, 0, code);
        const int left = static_cast<int>(std::floor(x)) + x0;
        const int top = static_cast<int>(std::lround(y)) + y0;
        for (int gy = 0; gy < gh; ++gy)
          for (int gx = 0; gx < gw; ++gx) {
            const int px = left + gx, py = top + gy;
            if (px < 0 || py < 0 || px >= width || py >= height) continue;
            std::uint8_t& c =
                coverage[static_cast<std::size_t>(py) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(px)];
            c = std::max(c, glyph[static_cast<std::size_t>(gy) * static_cast<std::size_t>(gw) +
                                  static_cast<std::size_t>(gx)]);
          }
      }
      x += static_cast<float>(advance) * scale;
      if (i + 1 < line.size())
        x += static_cast<float>(
                 stbtt_GetCodepointKernAdvance(&face->info, code, static_cast<int>(line[i + 1]))) *
             scale;
    }
  }
  const int rim = std::max(style.outline, 0);
  if (rim == 0) {
    out.width = width;
    out.height = height;
    out.pixels.resize(coverage.size());
    for (std::size_t i = 0; i < coverage.size(); ++i) out.pixels[i] = {255, 255, 255, coverage[i]};
    return true;
  }
  // The rim: the coverage grown in black, the white fill laid over its middle.
  int rimW = 0, rimH = 0;
  const std::vector<std::uint8_t> grown = GrowCoverage(coverage, width, height, rim, rimW, rimH);
  out.width = rimW;
  out.height = rimH;
  out.pixels.resize(grown.size());
  for (int y = 0; y < rimH; ++y)
    for (int x = 0; x < rimW; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(rimW) +
                             static_cast<std::size_t>(x);
      const int fx = x - rim, fy = y - rim;
      const int fill =
          fx >= 0 && fy >= 0 && fx < width && fy < height
              ? coverage[static_cast<std::size_t>(fy) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(fx)]
              : 0;
      const int alpha = std::max<int>(grown[at], fill);
      // White over black by the fill's coverage; the grey stays opaque where the rim is.
      const auto grey = static_cast<std::uint8_t>(alpha ? fill * 255 / alpha : 0);
      out.pixels[at] = {grey, grey, grey, static_cast<std::uint8_t>(alpha)};
    }
  return true;
}

}  // namespace web
