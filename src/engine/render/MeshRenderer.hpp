#pragma once
// Draws the mesh of the MeshFilter on the same object.
#include "engine/Ref.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

class MeshRenderer : public Renderer {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }
  const Mesh* GetMesh() const override;

 private:
  mutable Ref<MeshFilter> filter_;
};

}  // namespace engine
