/*
 * Makes, loads and transforms textures in memory and parses colour text for them. The resizing and
 * rotating functions read source pixels, compute each destination pixel and return a new texture.
 * GetIcon and GetIconAtPath look in two static maps first and fill them on a miss, so callers that
 * ask for the same thing share one texture object. The maps are used without a lock, so calls that
 * touch them must not run at the same time on several threads. HTML colour text passes through
 * TryParseHtmlString before it reaches GetIcon.
 */
#include "util/TovuIconManager.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/Log.hpp"
#include "engine/render/TextureFile.hpp"

namespace tovu {

std::map<std::string, TovuIconManager::TexturePtr, std::less<>> TovuIconManager::Icons;
std::map<float, TovuIconManager::TexturePtr> TovuIconManager::ColorIcons;

namespace {

constexpr int kLargestIconSide = 16384;
constexpr float kIconPi = 3.1415927f;

// Round to the nearest whole number, halves to even.
int RoundHalfEvenToInt(float v) { return static_cast<int>(std::nearbyint(v)); }

// The range is tested on the float, before the conversion to int, so infinities, NaN and oversized
// results throw instead of being converted. Halves go to the even side: 5 * 0.5 = 2.5 gives 2,
// while 3 * 0.5 = 1.5 also gives 2. A result that rounds to 0 is raised to 1.
int ScaledSide(int side, float scale) {
  const float scaled = static_cast<float>(side) * scale;
  if (!std::isfinite(scaled) || scaled > static_cast<float>(kLargestIconSide))
    throw std::invalid_argument("ResizeTexture: scale " + std::to_string(scale) +
                                " gives a side of " + std::to_string(scaled) + " pixels");
  return std::max(1, RoundHalfEvenToInt(scaled));
}

// Sums are left unclamped, since the Average filter adds many pixels and divides only at the end.
engine::Color AddColors(engine::Color a, engine::Color b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}

int HtmlHexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct HtmlColorName {
  std::string_view name;
  std::uint32_t rgb;
};
constexpr HtmlColorName kHtmlColorNames[] = {
    {"red", 0xFF0000},       {"cyan", 0x00FFFF},   {"blue", 0x0000FF},    {"darkblue", 0x0000A0},
    {"lightblue", 0xADD8E6}, {"purple", 0x800080}, {"yellow", 0xFFFF00},  {"lime", 0x00FF00},
    {"fuchsia", 0xFF00FF},   {"white", 0xFFFFFF},  {"silver", 0xC0C0C0},  {"grey", 0x808080},
    {"gray", 0x808080},      {"black", 0x000000},  {"orange", 0xFFA500},  {"brown", 0xA52A2A},
    {"maroon", 0x800000},    {"green", 0x008000},  {"olive", 0x808000},   {"navy", 0x000080},
    {"teal", 0x008080},      {"aqua", 0x00FFFF},   {"magenta", 0xFF00FF},
};

// Only a is lowered, and only its ASCII letters, so b must already be lower case, as the names in
// kHtmlColorNames are.
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    if (x != b[i]) return false;
  }
  return true;
}

}  // namespace

// Each destination pixel is mapped back to a source position by its lower corner, not its centre:
// going from 4 columns to 2, columns 0 and 1 land on x = 0 and x = 2. The mode then decides which
// source pixels around that position are combined.
TovuIconManager::TexturePtr TovuIconManager::ResizeTexture(const engine::Texture2D& source,
                                                           ImageFilterMode mode, float scale) {
  const int w = source.Width(), h = source.Height();
  const int W = ScaledSide(w, scale), H = ScaledSide(h, scale);
  const std::vector<engine::Color32>& src = source.GetPixels32();
  // Source pixel (c, r), with c and r kept inside the texture: an enlarged copy samples the
  // edge where its positions round or lift past the last column or row.
  auto at = [&](long long c, long long r) {
    c = std::clamp<long long>(c, 0, w - 1);
    r = std::clamp<long long>(r, 0, h - 1);
    return src[static_cast<std::size_t>(r * w + c)].ToColor();
  };
  std::vector<engine::Color32> out(static_cast<std::size_t>(W) * static_cast<std::size_t>(H));
  // Half the number of source pixels that one destination pixel spans, used as the reach of the
  // Average box to either side of the position.
  const float hx = static_cast<float>(w) / static_cast<float>(W) * 0.5f;
  const float hy = static_cast<float>(h) / static_cast<float>(H) * 0.5f;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const std::size_t column = i % static_cast<std::size_t>(W);
    const std::size_t row = i / static_cast<std::size_t>(W);  // whole rows: ⌊i / W⌋
    const float x = static_cast<float>(column) / static_cast<float>(W) * static_cast<float>(w);
    const float y = static_cast<float>(row) / static_cast<float>(H) * static_cast<float>(h);
    engine::Color color;
    switch (mode) {
      case ImageFilterMode::Average: {
        // The box is cut to the texture and its upper ends are exclusive. Going from 4 columns to
        // 2, hx is 1: column 1 at x = 2 averages source columns 1 and 2, while column 0 at x = 0
        // has its left half cut off and takes column 0 alone.
        const auto c0 = std::max<long long>(static_cast<long long>(std::floor(x - hx)), 0);
        const auto c1 = std::min<long long>(static_cast<long long>(std::ceil(x + hx)), w);
        const auto r0 = std::max<long long>(static_cast<long long>(std::floor(y - hy)), 0);
        const auto r1 = std::min<long long>(static_cast<long long>(std::ceil(y + hy)), h);
        engine::Color sum{0, 0, 0, 0};
        long long count = 0;
        for (long long r = r0; r < r1; ++r)
          for (long long c = c0; c < c1; ++c, ++count) sum = AddColors(sum, at(c, r));
        // The floor of 1 keeps an empty box from dividing by zero.
        const float n = static_cast<float>(std::max<long long>(count, 1));
        color = {sum.r / n, sum.g / n, sum.b / n, sum.a / n};
        break;
      }
      case ImageFilterMode::Biliner: {
        const auto fx = static_cast<long long>(std::floor(x));
        const auto cx = static_cast<long long>(std::ceil(x));
        const auto fy = static_cast<long long>(std::floor(y));
        const auto cy = static_cast<long long>(std::ceil(y));
        // The fractions are the weights of the upper neighbours: x = 1.25 mixes three quarters of
        // column 1 with one quarter of column 2. At a whole x both neighbours are the same column
        // and the weight is 0.
        const float tx = x - std::floor(x), ty = y - std::floor(y);
        const engine::Color bottom = engine::Color::Lerp(at(fx, fy), at(cx, fy), tx);
        const engine::Color top = engine::Color::Lerp(at(fx, cy), at(cx, cy), tx);
        color = engine::Color::Lerp(bottom, top, ty);
        break;
      }
      case ImageFilterMode::Nearest:
        // Rounding can step past the edge: x = 1.5 in a source 2 wide rounds to 2, which at()
        // brings back to column 1.
        color = at(RoundHalfEvenToInt(x), RoundHalfEvenToInt(y));
        break;
    }
    out[i] = engine::Color32::From(color);
  }
  auto texture = std::make_shared<engine::Texture2D>(W, H);
  texture->SetPixels32(std::move(out));
  texture->Apply();
  return texture;
}

// Sizes out of range are clamped here, where ResizeTexture throws. The source is not const because
// its filter mode is changed, and it stays changed after the call.
TovuIconManager::TexturePtr TovuIconManager::Resize(engine::Texture2D& source, int newWidth,
                                                    int newHeight) {
  source.filterMode = engine::FilterMode::Point;
  newWidth = std::clamp(newWidth, 1, kLargestIconSide);
  newHeight = std::clamp(newHeight, 1, kLargestIconSide);
  const long long w = source.Width(), h = source.Height();
  const auto& src = source.GetPixels32();
  std::vector<engine::Color32> out(static_cast<std::size_t>(newWidth) *
                                   static_cast<std::size_t>(newHeight));
  // A point-filtered blit: each destination pixel takes the source pixel under its centre.
  for (int y = 0; y < newHeight; ++y) {
    // Whole-number form of (y + 0.5) * h / newHeight, so no rounding error creeps in. Going from 4
    // rows to 2, row 0 takes 4 / 4 = 1 and row 1 takes 12 / 4 = 3. The 64-bit factors keep the
    // products from overflowing.
    const long long r = std::min(h - 1, (2LL * y + 1) * h / (2LL * newHeight));
    for (int x = 0; x < newWidth; ++x) {
      const long long c = std::min(w - 1, (2LL * x + 1) * w / (2LL * newWidth));
      out[static_cast<std::size_t>(y) * static_cast<std::size_t>(newWidth) +
          static_cast<std::size_t>(x)] = src[static_cast<std::size_t>(r * w + c)];
    }
  }
  auto texture = std::make_shared<engine::Texture2D>(newWidth, newHeight);
  texture->SetPixels32(std::move(out));
  texture->Apply();
  return texture;
}

// Opaque white at 1 x 1 gives 100000 + 10000 + 1000 + 100 + 10 + 1 = 111111. Each addition rounds
// to single precision, so changing their order or type can change the keys.
float TovuIconManager::IconKey(engine::Color color, int width, int height) {
  float key = color.r * 100000.0f + color.g * 10000.0f;
  key += color.b * 1000.0f;
  key += color.a * 100.0f;
  key += static_cast<float>(width) * 10.0f;
  key += static_cast<float>(height);
  return key;
}

TovuIconManager::TexturePtr TovuIconManager::GetIcon(engine::Color color, int width, int height) {
  // Clamping comes before the key is built, so a request for 0 x 0 finds the same entry as 1 x 1.
  width = std::clamp(width, 1, kLargestIconSide);
  height = std::clamp(height, 1, kLargestIconSide);
  // NaN compares false with everything and would break the ordering std::map relies on, so the key
  // is tested before it reaches ColorIcons.
  const float key = IconKey(color, width, height);
  // A colour that is no number has no key to be found again by: made fresh each time.
  if (std::isnan(key)) return std::make_shared<engine::Texture2D>(width, height, color);
  auto it = ColorIcons.find(key);
  if (it != ColorIcons.end() && it->second) return it->second;
  auto texture = std::make_shared<engine::Texture2D>(width, height, color);
  texture->Apply();
  // Assignment through the index also replaces an entry that holds a null pointer, which the
  // lookup above treats as a miss; emplace would leave it null.
  ColorIcons[key] = texture;
  return texture;
}

TovuIconManager::TexturePtr TovuIconManager::GetIconFromHtmlColorString(std::string_view text,
                                                                        engine::Color fallback) {
  return GetIcon(GetColorFromHtml(text, fallback), 1, 1);
}

TovuIconManager::TexturePtr TovuIconManager::GetIconAtPath(std::string_view path) {
  auto it = Icons.find(path);
  if (it != Icons.end()) return it->second;
  TexturePtr texture;
  const auto file = engine::TextureFile::ResourceFile(path);
  std::string error;
  if (!file.empty()) texture = engine::TextureFile::Load(file, error);
  if (!texture) {
    engine::Log::Warning("Resource not found at path: " + std::string(path));
    texture = std::make_shared<engine::Texture2D>(1, 1);
  }
  Icons.emplace(std::string(path), texture);
  return texture;
}

engine::Color TovuIconManager::GetColorFromHtml(std::string_view text, engine::Color fallback) {
  engine::Color color = fallback;
  // The result can be ignored because a failed parse leaves color at fallback.
  TryParseHtmlString(text, color);
  return color;
}

// Text without "#" is only looked up as a name, so bare hex digits such as "FF0000" fail. Channels
// are collected in a local array and color is assigned after the last digit has passed, which
// keeps it untouched when a later digit is bad.
bool TovuIconManager::TryParseHtmlString(std::string_view text, engine::Color& color) {
  if (text.empty()) return false;
  if (text.front() != '#') {
    for (const HtmlColorName& named : kHtmlColorNames)
      if (SameNameIgnoringCase(text, named.name)) {
        color = engine::Color::FromRgb(named.rgb);
        return true;
      }
    return false;
  }
  const std::string_view hex = text.substr(1);
  const std::size_t n = hex.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return false;
  // Alpha starts at 255, so the forms with three or six digits come out opaque.
  int channels[4] = {255, 255, 255, 255};
  const std::size_t digitsPer = n <= 4 ? 1 : 2;
  for (std::size_t i = 0; i * digitsPer < n; ++i) {
    int value = 0;
    for (std::size_t d = 0; d < digitsPer; ++d) {
      const int digit = HtmlHexDigit(hex[i * digitsPer + d]);
      if (digit < 0) return false;
      value = value * 16 + digit;
    }
    // Multiplying by 17 repeats the digit: 8 becomes 136, which is 0x88, and 15 becomes 255. With
    // two digits, "80" is 8 * 16 + 0 = 128.
    channels[i] = digitsPer == 1 ? value * 17 : value;  // "#F00" is "#FF0000"
  }
  color = {static_cast<float>(channels[0]) / 255.0f, static_cast<float>(channels[1]) / 255.0f,
           static_cast<float>(channels[2]) / 255.0f, static_cast<float>(channels[3]) / 255.0f};
  return true;
}

// Together with rot_y this turns the point (x, y) about the origin by angle degrees: at 90, (1, 0)
// goes to about (0, 1).
float TovuIconManager::rot_x(float angle, float x, float y) {
  const float a = angle / 180.0f * kIconPi;
  return std::cos(a) * x - std::sin(a) * y;
}

float TovuIconManager::rot_y(float angle, float x, float y) {
  const float a = angle / 180.0f * kIconPi;
  return std::cos(a) * y + std::sin(a) * x;
}

engine::Color TovuIconManager::getPixel(const engine::Texture2D& texture, float x, float y) {
  const float fc = std::floor(x), fr = std::floor(y);
  // Written as a negated "inside" test so that NaN, which fails each comparison, also counts as
  // outside. The casts to int below are then in range.
  if (!(fc >= 0 && fr >= 0 && fc < static_cast<float>(texture.Width()) &&
        fr < static_cast<float>(texture.Height())))
    return engine::Color::Clear();
  return texture.GetPixel(static_cast<int>(fc), static_cast<int>(fr));
}

// The sampling the framework has always done: with a the angle in radians, destination pixel
// (i, j) takes getPixel at (x0 - i s + (j + 1) c, y0 + i c + (j + 1) s), which at angle 0 is
// the source transposed and shifted by one. Kept as it was: callers may rely on it.
TovuIconManager::TexturePtr TovuIconManager::Rotate(const engine::Texture2D& texture, float angle) {
  const int w = texture.Width(), h = texture.Height();
  auto out = std::make_shared<engine::Texture2D>(w, h);
  const float a = angle / 180.0f * kIconPi;
  const float c = std::cos(a), s = std::sin(a);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  // These offsets make the turn leave the point (w / 2, h / 2) where it is, instead of turning
  // about the corner.
  const float x0 = fw / 2 - fw / 2 * c + fh / 2 * s;
  const float y0 = fh / 2 - fh / 2 * c - fw / 2 * s;
  for (int i = 0; i < w; ++i)
    for (int j = 0; j < h; ++j) {
      const float fi = static_cast<float>(i), fj = static_cast<float>(j);
      // Positions outside the source come back transparent black. At angle 0 in a 2 x 2 texture,
      // (0, 0) takes source (1, 0), while (0, 1) asks for (2, 0) and stays clear.
      out->SetPixel(i, j,
                    getPixel(texture, x0 - fi * s + (fj + 1) * c, y0 + fi * c + (fj + 1) * s));
    }
  out->Apply();
  return out;
}

// Only the maps' references are dropped; textures still held elsewhere live on, but later requests
// get new objects.
void TovuIconManager::ClearCaches() {
  Icons.clear();
  ColorIcons.clear();
}

}  // namespace tovu
