/*
 * Each light is registered from construction to destruction, and the main light is picked from
 * that registry.
 */
#include "engine/render/Light.hpp"

#include "engine/Transform.hpp"
#include "engine/render/ComponentRegistry.hpp"

namespace engine {

Light::Light() { ComponentRegistry<Light>::Add(this); }
Light::~Light() { ComponentRegistry<Light>::Remove(this); }

Light* Light::Main() {
  // Disabled lights stay registered, so each is checked here.
  for (Light* l : ComponentRegistry<Light>::Items())
    if (l->IsActiveAndEnabled()) return l;
  return nullptr;
}

Vec3 Light::Direction() const { return GetTransform().Forward(); }

}  // namespace engine
