#pragma once
// Reading the game's own field kinds from settings assets: template names and layer masks.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/Engine.hpp"
#include "engine/JsonFields.hpp"
#include "engine/physics/LayerMask.hpp"
#include "game/gameplay/GameplayTypes.hpp"

namespace vs::json {

// A template is authored as its name.
void ReadTemplate(const nlohmann::json& j, engine::TemplateRef& out);
// A layer mask is authored as its bits (a number) or as a list of layer names.
void ReadLayerMask(const nlohmann::json& j, engine::LayerMask& out);
// A colour is authored as its number (0 blue, 1 yellow, 2 red) or its name ("Blue").
void ReadColor(const nlohmann::json& j, VSColor& out);

// The field helpers of engine::json for those kinds (the error names the field).
template <class T, class ReadFn>
bool Field(const nlohmann::json& j, std::string_view field, T& out, bool required, ReadFn read) {
  if (!j.is_object())
    throw engine::json::FieldError(
        "", "expected object, got " + std::string(engine::json::KindName(j)));
  auto it = j.find(std::string(field));
  if (it == j.end()) {
    if (required) throw engine::json::FieldError(std::string(field), "missing");
    return false;
  }
  const engine::json::PlaceStep step(field);
  try {
    read(*it, out);
  } catch (const engine::json::FieldError& e) {
    throw e.Within(field);
  }
  return true;
}

inline bool TemplateField(const nlohmann::json& j, std::string_view field, engine::TemplateRef& out,
                          bool required) {
  return Field(j, field, out, required, &ReadTemplate);
}

template <std::size_t N>
bool TemplateArrayField(const nlohmann::json& j, std::string_view field,
                        std::array<engine::TemplateRef, N>& out, bool required) {
  return Field(
      j, field, out, required, [](const nlohmann::json& v, std::array<engine::TemplateRef, N>& o) {
        if (!v.is_array())
          throw engine::json::FieldError(
              "", "expected array, got " + std::string(engine::json::KindName(v)));
        if (v.size() != N)
          throw engine::json::FieldError(
              "", "expected " + std::to_string(N) + " items, got " + std::to_string(v.size()));
        for (std::size_t i = 0; i < N; ++i) {
          const engine::json::PlaceStep step("[" + std::to_string(i) + "]");
          try {
            ReadTemplate(v[i], o[i]);
          } catch (const engine::json::FieldError& e) {
            throw e.Within("[" + std::to_string(i) + "]");
          }
        }
      });
}

inline bool LayerMaskField(const nlohmann::json& j, std::string_view field, engine::LayerMask& out,
                           bool required) {
  return Field(j, field, out, required, &ReadLayerMask);
}

inline bool ColorField(const nlohmann::json& j, std::string_view field, VSColor& out,
                       bool required) {
  return Field(j, field, out, required, &ReadColor);
}

}  // namespace vs::json
