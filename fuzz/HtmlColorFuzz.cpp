// Bytes as an HTML colour. Parsing never throws; a colour that parses has every channel in
// 0..1, is written back as "#RRGGBBAA" and reads as the same colour; a text that does not
// parse leaves the colour as it was and gives the fallback.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/Math.hpp"
#include "engine/render/Texture2D.hpp"
#include "util/TovuIconManager.hpp"

namespace {

void RequireColor(bool holds, const char* what, std::string_view input) {
  if (holds) return;
  std::fprintf(stderr, "HTML colour broken: %s\n  input: %.*s\n", what,
               static_cast<int>(input.size()), input.data());
  std::abort();
}

bool InUnitRange(float v) { return v >= 0.0f && v <= 1.0f; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using engine::Color;
  using tovu::TovuIconManager;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Color sentinel(0.25f, 0.5f, 0.75f, 0.125f);
  Color color = sentinel;
  if (!TovuIconManager::TryParseHtmlString(text, color)) {
    RequireColor(color == sentinel, "a failure leaves the colour", text);
    RequireColor(TovuIconManager::GetColorFromHtml(text, sentinel) == sentinel, "the fallback",
                 text);
    return 0;
  }
  RequireColor(
      InUnitRange(color.r) && InUnitRange(color.g) && InUnitRange(color.b) && InUnitRange(color.a),
      "channels in 0..1", text);
  const engine::Color32 c = engine::Color32::From(color);
  char written[16];
  std::snprintf(written, sizeof written, "#%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
  Color again = sentinel;
  RequireColor(TovuIconManager::TryParseHtmlString(written, again), "the written form parses",
               text);
  RequireColor(engine::Color32::From(again) == c, "the written form is the same colour", text);
  return 0;
}
