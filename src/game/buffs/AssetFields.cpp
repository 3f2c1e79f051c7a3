#include "game/buffs/AssetFields.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/JsonFields.hpp"
#include "engine/ui/Sprites.hpp"

namespace vs::asset_fields {

namespace {

using engine::json::FieldError;

engine::Color ReadColor(const nlohmann::json& v) {
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    if (s.size() != 7 || s[0] != '#')
      throw FieldError("", "expected \"#RRGGBB\", got \"" + s + "\"");
    std::uint32_t rgb = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
      char c = s[i];
      int digit = (c >= '0' && c <= '9')   ? c - '0'
                  : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                  : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                           : -1;
      if (digit < 0) throw FieldError("", "expected \"#RRGGBB\", got \"" + s + "\"");
      // Each digit moves the earlier ones up by four bits, so "#FF8000" ends as 0xFF8000.
      rgb = rgb * 16 + static_cast<std::uint32_t>(digit);
    }
    return engine::Color::FromRgb(rgb);
  }
  std::vector<float> parts;
  engine::json::Read(v, parts);
  if (parts.size() != 3 && parts.size() != 4)
    throw FieldError("", "expected 3 or 4 colour components, got " + std::to_string(parts.size()));
  // Written as a negated range test so that NaN, which fails both comparisons, is rejected too.
  for (float p : parts)
    if (!(p >= 0 && p <= 1)) throw FieldError("", "colour components must lie in 0..1");
  return {parts[0], parts[1], parts[2], parts.size() == 4 ? parts[3] : 1.0f};
}

}  // namespace

void OptionalMaterial(const nlohmann::json& j, std::string_view field,
                      std::shared_ptr<engine::Material>& out) {
  nlohmann::json value;
  if (!engine::json::Optional(j, field, value)) return;
  try {
    out = std::make_shared<engine::Material>(ReadColor(value), std::string(field));
  } catch (const FieldError& e) {
    throw e.Within(field);
  }
}

namespace {
// An upright triangle filling its box, as the middle tower's glyph.
std::shared_ptr<engine::ui::Sprite> TowerTriangleSprite() {
  return engine::ui::Sprites::FromCoverage(64, 64, [](float x, float y) {
    // y runs up from the base; the sides meet at the top centre.
    const float half = 32.0f * (1.0f - y / 64.0f);
    return std::fabs(x - 32.0f) <= half ? 1.0f : 0.0f;
  });
}
}  // namespace

void OptionalSprite(const nlohmann::json& j, std::string_view field,
                    std::shared_ptr<engine::ui::Sprite>& out) {
  std::string name;
  if (!engine::json::Optional(j, field, name)) return;
  using engine::ui::Sprites;
  static const std::array<
      std::pair<std::string_view, std::function<std::shared_ptr<engine::ui::Sprite>()>>, 8>
      known{{{"White", [] { return Sprites::White(); }},
             {"Circle", [] { return Sprites::Circle(); }},
             {"RoundedRect", [] { return Sprites::RoundedRect(); }},
             {"Ring", [] { return Sprites::Ring(); }},
             {"Arrow", [] { return Sprites::Arrow(); }},
             {"Star", [] { return Sprites::Star(); }},
             // The towers' shapes: the middle tower's triangle and the right one's square.
             {"Triangle", [] { return TowerTriangleSprite(); }},
             {"Square", [] { return Sprites::RoundedRect(4); }}}};
  for (const auto& [known_name, make] : known) {
    if (known_name == name) {
      out = make();
      return;
    }
  }
  throw FieldError(
      std::string(field),
      "unknown sprite \"" + name + "\" (known: White, Circle, RoundedRect, Ring, Arrow, Star)");
}

}  // namespace vs::asset_fields
