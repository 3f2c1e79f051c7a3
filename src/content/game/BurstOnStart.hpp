#pragma once
// Sets off the break-apart burst of its object as soon as it appears (a destroyed wall's
// rubble), with a patch of floor for the rubble to land on, and clears both away afterwards.
// The track has no floor of its own: one under everything would meet every moving collider.
#include <memory>

#include "engine/Component.hpp"
#include "engine/Ref.hpp"

namespace engine {
class Material;
}
namespace vs {
class Explosion;
}

namespace content::game {

class BurstOnStart : public engine::Component {
 public:
  static constexpr float ClearAfterSeconds = 1.5f;
  static constexpr float FloorSize = 5;

  engine::Ref<vs::Explosion> explosion;
  std::shared_ptr<engine::Material> material;

  void Start() override;
};

}  // namespace content::game
