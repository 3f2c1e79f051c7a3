/*
 * Stores and finds textures by property name, keeping the main one in its public field and the
 * rest in a map.
 */
#include "engine/render/Material.hpp"

namespace engine {

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
  if (property == "_MainTex") {
    mainTexture = std::move(texture);
    return;
  }
  // A null texture is stored too, and reads back like an unknown name.
  textures_[std::string(property)] = std::move(texture);
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
  if (property == "_MainTex") return mainTexture;
  auto it = textures_.find(property);
  return it == textures_.end() ? nullptr : it->second;
}

}  // namespace engine
