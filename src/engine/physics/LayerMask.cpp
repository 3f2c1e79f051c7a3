/*
 * Converts between layer names and bit positions through one table of 32 names, which the lookups,
 * renames and reset here all share.
 */
#include "engine/physics/LayerMask.hpp"

#include <array>

#include "engine/Log.hpp"

namespace engine {
namespace {

using NameTable = std::array<std::string, LayerMask::kLayerCount>;

// Slot 3 and slots 6 to 31 stay empty, which means unnamed.
NameTable BuiltInNames() {
  NameTable t;
  t[0] = "Default";
  t[1] = "TransparentFX";
  t[2] = "Ignore Raycast";
  t[4] = "Water";
  t[5] = "UI";
  return t;
}

NameTable& Names() {
  static NameTable names = BuiltInNames();
  return names;
}

}  // namespace

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  LayerMask mask;
  for (std::string_view n : names) {
    int layer = NameToLayer(n);
    if (layer < 0) {
      Log::Error("LayerMask: unknown layer name \"" + std::string(n) + "\"");
      continue;
    }
    // With the built-in names, "Water" and "UI" give 16 | 32 = 48; a repeated name changes
    // nothing.
    mask.value |= 1u << layer;
  }
  return mask;
}

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed slots hold empty strings, so without this an empty name would match layer 3 in the
  // built-in table.
  if (name.empty()) return -1;
  const auto& t = Names();
  // Two layers may share a name; the lowest number wins.
  for (int i = 0; i < kLayerCount; ++i)
    if (t[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  return Names()[static_cast<std::size_t>(layer)];
}

bool LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= kLayerCount) {
    Log::Error("LayerMask: layer " + std::to_string(layer) + " is outside 0..31; name \"" + name +
               "\" not set");
    return false;
  }
  Names()[static_cast<std::size_t>(layer)] = std::move(name);
  return true;
}

void LayerMask::ResetLayerNames() { Names() = BuiltInNames(); }

}  // namespace engine
