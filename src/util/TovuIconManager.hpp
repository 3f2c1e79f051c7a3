#pragma once
// Image helpers: resizing with three filters, one-colour textures cached by colour and size,
// texture resources cached by path, colours from HTML notation, rotation and sampling.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Math.hpp"
#include "engine/render/Texture2D.hpp"

namespace tovu {

class TovuIconManager {
 public:
  enum class ImageFilterMode : std::int32_t { Nearest = 0, Biliner = 1, Average = 2 };
  using TexturePtr = std::shared_ptr<engine::Texture2D>;

  // Textures loaded by GetIconAtPath, by path.
  static std::map<std::string, TexturePtr, std::less<>> Icons;
  // One-colour textures by the key IconKey gives. Colours whose keys coincide share one
  // texture: the first one made.
  static std::map<float, TexturePtr> ColorIcons;

  // A copy scaled by scale (each side rounded to the nearest whole number, halves to even, and
  // at least 1). Where an enlarged copy samples past the last row or column it takes the edge.
  // Throws std::invalid_argument for a scale that is not a finite number or a side past 16384.
  static TexturePtr ResizeTexture(const engine::Texture2D& source, ImageFilterMode mode,
                                  float scale);
  // A copy of newWidth x newHeight taken with point sampling (the source's filter mode is set
  // to point, as for a blit).
  static TexturePtr Resize(engine::Texture2D& source, int newWidth, int newHeight);

  // r * 100000 + g * 10000 + b * 1000 + a * 100 + width * 10 + height, in single precision.
  static float IconKey(engine::Color color, int width, int height);
  // A width x height texture of one colour, made once per key.
  static TexturePtr GetIcon(engine::Color color, int width, int height);
  // GetIcon(colour, 1, 1) of the parsed text, or of fallback when it is no colour.
  static TexturePtr GetIconFromHtmlColorString(std::string_view text,
                                               engine::Color fallback = engine::Color::Black());
  // The texture resource at path (see engine::TextureFile), loaded once; a path that holds no
  // image gives an empty 1 x 1 texture, kept under the path like any other.
  static TexturePtr GetIconAtPath(std::string_view path);
  static engine::Color GetColorFromHtml(std::string_view text,
                                        engine::Color fallback = engine::Color::Black());
  // "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits in either case) or a colour name
  // ("red", "cyan", "blue", "darkblue", "lightblue", "purple", "yellow", "lime", "fuchsia",
  // "white", "silver", "grey", "gray", "black", "orange", "brown", "maroon", "green", "olive",
  // "navy", "teal", "aqua", "magenta"; any case). False for anything else, color untouched.
  static bool TryParseHtmlString(std::string_view text, engine::Color& color);

  // A texture of the same size sampling the source along turned axes (see the .cpp).
  static TexturePtr Rotate(const engine::Texture2D& texture, float angle);
  static float rot_x(float angle, float x, float y);
  static float rot_y(float angle, float x, float y);
  // The pixel at (floor x, floor y), transparent black outside the texture.
  static engine::Color getPixel(const engine::Texture2D& texture, float x, float y);

  // Forgets both caches (tests).
  static void ClearCaches();
};

}  // namespace tovu
