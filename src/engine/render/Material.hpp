#pragma once
// How a mesh looks: a colour, an optional main texture with offset and scale, named texture
// properties, and an outline flag the outline pass reads. Renderers share a material through
// std::shared_ptr; a renderer that needs its own copy asks for its instance material.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Math.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

class Material {
 public:
  Material() = default;
  explicit Material(Color c, std::string materialName = {})
      : name(std::move(materialName)), color(c) {}

  std::string name;
  Color color = Color::White();
  std::shared_ptr<Texture> mainTexture;
  Vec2 mainTextureOffset{};
  Vec2 mainTextureScale{1, 1};
  bool unlit = false;    // drawn in its own colour, ignoring the light
  bool outline = false;  // carries the "Outline" pass
  Color outlineColor = Color::Black();
  float outlineWidth = 4;  // pixels of the 1280-pixel-high screen, whatever the target's size

  // The extra passes a material may carry: only "Outline" so far.
  bool HasPass(std::string_view pass) const { return outline && pass == "Outline"; }

  // "_MainTex" is the main texture; any other name is kept for whoever samples it.
  void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
  std::shared_ptr<Texture> GetTexture(std::string_view property) const;
  bool HasTexture(std::string_view property) const { return GetTexture(property) != nullptr; }

  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }
  // What a renderer without a material is drawn in.
  static constexpr Color DefaultColor() { return {0.8f, 0.8f, 0.8f, 1}; }

 private:
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
};

}  // namespace engine
