/*
 * Registers each renderer for as long as it lives, and on demand swaps its shared material for a
 * private clone or a default-coloured one.
 */
#include "engine/render/Renderer.hpp"

#include "engine/render/ComponentRegistry.hpp"

namespace engine {

Renderer::Renderer() { ComponentRegistry<Renderer>::Add(this); }
Renderer::~Renderer() { ComponentRegistry<Renderer>::Remove(this); }

Material& Renderer::InstanceMaterial() {
  if (!ownsMaterial_) {
    material_ =
        material_ ? material_->Clone() : std::make_shared<Material>(Material::DefaultColor());
    ownsMaterial_ = true;
  }
  return *material_;
}

}  // namespace engine
