#pragma once
// Base of everything that draws in 3D: a material, shared with other renderers or owned.
// Disabling the component (or its object) hides it.
#include <memory>

#include "engine/Component.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"

namespace engine {

class Renderer : public Component {
 public:
  Renderer();
  ~Renderer() override;

  // The material as assigned (possibly shared with other renderers); null draws in the
  // default grey.
  const std::shared_ptr<Material>& SharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<Material> m) {
    material_ = std::move(m);
    ownsMaterial_ = false;
  }
  // This renderer's own material: on first use a copy of the shared one (so changing it
  // leaves every other renderer alone); assigning a shared material again drops it.
  Material& InstanceMaterial();

  virtual const Mesh* GetMesh() const = 0;

  // Drawn before every renderer of a higher order, whatever the distances: the ground, then
  // markings lying on it, then everything else (painter's order cannot sort flat overlaps).
  int sortingOrder = 0;

 private:
  std::shared_ptr<Material> material_;
  bool ownsMaterial_ = false;
};

}  // namespace engine
