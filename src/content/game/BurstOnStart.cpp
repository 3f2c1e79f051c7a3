#include "content/game/BurstOnStart.hpp"

#include "engine/Engine.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "game/tanks/Explosion.hpp"

namespace content::game {

void BurstOnStart::Start() {
  // The burst deactivates its own object, so the clean-up is arranged first.
  engine::Destroy(Owner(), ClearAfterSeconds);
  const engine::Vec3 at = GetTransform().Position();
  engine::SceneObject& floor = engine::CreateObject("Rubble Floor");
  floor.GetTransform().SetPosition({at.x, -0.1f, at.z});
  floor.AddComponent<engine::BoxCollider>(engine::Vec3{FloorSize, 0.2f, FloorSize});
  engine::Destroy(floor, ClearAfterSeconds);
  if (explosion) explosion->explode(material);
}

}  // namespace content::game
