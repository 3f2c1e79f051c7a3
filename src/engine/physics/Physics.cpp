#include "engine/physics/Physics.hpp"

#include "engine/Log.hpp"
#include "engine/physics/PhysicsSystem.hpp"

namespace engine {
namespace {

// The flag is shared by all callers, so only the first call made without a system is logged,
// whichever it was.
PhysicsSystem* System(const char* what) {
  PhysicsSystem* s = PhysicsSystem::Current();
  if (!s) {
    static bool told = false;
    if (!told) {
      told = true;
      Log::Error(std::string("Physics.") + what + ": no physics system is installed; nothing hits");
    }
  }
  return s;
}

}  // namespace

int Physics::Raycast(const Ray& ray, std::span<RaycastHit> hits, float maxDistance,
                     LayerMask layerMask, QueryTriggerInteraction triggers) {
  auto* s = System("Raycast");
  return s ? s->Raycast(ray, hits, maxDistance, layerMask, triggers) : 0;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask layerMask,
                      QueryTriggerInteraction triggers) {
  // A one-element buffer keeps just the nearest hit, so the count is 0 or 1.
  return Raycast(ray, std::span<RaycastHit>(&hit, 1), maxDistance, layerMask, triggers) == 1;
}

int Physics::OverlapSphere(Vec3 center, float radius, std::span<Ref<Collider>> results,
                           LayerMask layerMask, QueryTriggerInteraction triggers) {
  auto* s = System("OverlapSphere");
  return s ? s->OverlapSphere(center, radius, results, layerMask, triggers) : 0;
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (auto* s = System("IgnoreLayerCollision")) s->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
  auto* s = PhysicsSystem::Current();
  return s && !s->LayersCollide(layerA, layerB);
}

// Asks for the system directly, so reading gravity without one gives the default and logs nothing.
Vec3 Physics::Gravity() {
  auto* s = PhysicsSystem::Current();
  return s ? s->Gravity() : Vec3{0, -9.81f, 0};
}

void Physics::SetGravity(Vec3 g) {
  if (auto* s = System("SetGravity")) s->SetGravity(g);
}

}  // namespace engine
