/*
 * Finds the object's MeshFilter, keeps it for later calls, and returns its mesh or null.
 */
#include "engine/render/MeshRenderer.hpp"

#include "engine/SceneObject.hpp"

namespace engine {

const Mesh* MeshRenderer::GetMesh() const {
  if (!filter_) filter_ = Owner().GetComponent<MeshFilter>();
  return filter_ && filter_->mesh ? filter_->mesh.get() : nullptr;
}

}  // namespace engine
