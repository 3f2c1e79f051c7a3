/*
 * Builds a sprite that covers its whole texture.
 */
#include "engine/ui/Sprite.hpp"

namespace engine::ui {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, std::string name,
                                       Vec4 border) {
  auto s = std::make_shared<Sprite>();
  s->name = std::move(name);
  // The size must be read before the pointer is moved away below.
  if (texture)
    s->rect = {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
  s->texture = std::move(texture);
  s->border = border;
  return s;
}

}  // namespace engine::ui
