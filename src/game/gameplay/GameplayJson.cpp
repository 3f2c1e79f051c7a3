#include "game/gameplay/GameplayJson.hpp"

namespace vs::json {

using engine::json::FieldError;
using engine::json::KindName;

void ReadTemplate(const nlohmann::json& j, engine::TemplateRef& out) {
  if (!j.is_string())
    throw FieldError("", "expected template name (string), got " + std::string(KindName(j)));
  out.name = j.get<std::string>();
  if (out.name.empty()) throw FieldError("", "empty template name");
  out.origin = engine::json::CurrentPlace();
}

void ReadLayerMask(const nlohmann::json& j, engine::LayerMask& out) {
  if (j.is_number()) {
    std::uint32_t bits = 0;
    engine::json::Read(j, bits);
    out = engine::LayerMask(bits);
    return;
  }
  if (!j.is_array())
    throw FieldError(
        "", "expected layer bits or a list of layer names, got " + std::string(KindName(j)));
  engine::LayerMask mask;
  for (std::size_t i = 0; i < j.size(); ++i) {
    std::string name;
    try {
      engine::json::Read(j[i], name);
    } catch (const FieldError& e) {
      // Adds the position in the list: a bad third entry is reported under "[2]".
      throw e.Within("[" + std::to_string(i) + "]");
    }
    int layer = engine::LayerMask::NameToLayer(name);
    if (layer < 0) throw FieldError("[" + std::to_string(i) + "]", "unknown layer '" + name + "'");
    // Layers are combined as bits, so a name listed twice changes nothing.
    mask = mask | engine::LayerMask::Layer(layer);
  }
  // Assigned only once every name is resolved, so a throw leaves out unchanged.
  out = mask;
}

void ReadColor(const nlohmann::json& j, VSColor& out) {
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    // The match is exact: "Blue" is read, "blue" is refused.
    for (VSColor c : {VSColor::Blue, VSColor::Yellow, VSColor::Red})
      if (s == VSColorName(c)) {
        out = c;
        return;
      }
    throw FieldError("", "unknown colour '" + s + "' (Blue, Yellow or Red)");
  }
  std::int32_t raw = 0;
  engine::json::Read(j, raw);
  if (!IsValidColor(static_cast<VSColor>(raw)))
    throw FieldError("", "colour " + std::to_string(raw) + " out of range (0 to 2)");
  out = static_cast<VSColor>(raw);
}

}  // namespace vs::json
