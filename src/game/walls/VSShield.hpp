#pragma once
// One piece of a wall's shield. Enabled it shows one of its meshes, chosen at random, and
// floats (no gravity); force() blows it off the wall, and three seconds later it is parked at
// the origin, still and switched off.
#include <memory>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/Routine.hpp"
#include "engine/render/Mesh.hpp"

namespace engine {
class MeshFilter;
class Rigidbody;
}  // namespace engine

namespace vs {

class VSShield : public engine::Component {
 public:
  static constexpr float LifeSeconds = 3;

  engine::Ref<engine::MeshFilter> mesh;
  std::vector<std::shared_ptr<const engine::Mesh>> randomMesh;
  bool isDead = false;
  engine::Ref<engine::Rigidbody> rb;
  float timeLife = 0;

  void OnEnable() override;
  engine::Routine force();
};

}  // namespace vs
