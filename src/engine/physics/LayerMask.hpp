#pragma once
// Layers are 0..31 (SceneObject::Layer()); a layer mask is one bit per layer. Layer names come
// from a small table the game may extend ("Tank", "Wall") when it registers its content.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
  static constexpr int kLayerCount = 32;

  std::uint32_t value = 0;

  constexpr LayerMask() = default;
  constexpr explicit LayerMask(std::uint32_t bits) : value(bits) {}

  static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
  static constexpr LayerMask Nothing() { return LayerMask(0u); }
  // The mask of one layer; nothing for a number outside 0..31.
  static constexpr LayerMask Layer(int layer) {
    return layer >= 0 && layer < kLayerCount ? LayerMask(1u << layer) : LayerMask();
  }
  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < kLayerCount && ((value >> layer) & 1u) != 0;
  }
  constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value | o.value); }
  constexpr LayerMask operator&(LayerMask o) const { return LayerMask(value & o.value); }
  constexpr LayerMask operator~() const { return LayerMask(~value); }
  constexpr bool operator==(const LayerMask&) const = default;

  // The mask of the named layers; an unknown name adds nothing and writes an error line.
  static LayerMask GetMask(std::initializer_list<std::string_view> names);
  template <class... Names>
  static LayerMask GetMask(const Names&... names) {
    return GetMask({std::string_view(names)...});
  }
  // The layer with this name, or -1.
  static int NameToLayer(std::string_view name);
  // The layer's name, or "" for an unnamed layer or a number outside 0..31.
  static std::string LayerToName(int layer);
  // Names a layer ("" clears it); false and an error line for a number outside 0..31.
  static bool SetLayerName(int layer, std::string name);
  // Back to the built-in names: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
  // 4 "Water", 5 "UI".
  static void ResetLayerNames();
};

}  // namespace engine
