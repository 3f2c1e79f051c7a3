#pragma once
// Which mesh an object shows; its MeshRenderer draws it. A null mesh draws nothing.
#include <memory>

#include "engine/Component.hpp"
#include "engine/render/Mesh.hpp"

namespace engine {

class MeshFilter : public Component {
 public:
  MeshFilter() = default;
  explicit MeshFilter(std::shared_ptr<const Mesh> m) : mesh(std::move(m)) {}
  std::shared_ptr<const Mesh> mesh;
};

}  // namespace engine
