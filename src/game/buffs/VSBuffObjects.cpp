/*
 * Moves a pick-up every physics step and grants its buff to the first object tagged "Tank" that
 * enters its trigger, then destroys itself. Init has to supply the buff first; until then neither
 * stepping nor touching does anything.
 */
#include "game/buffs/VSBuffObjects.hpp"

#include <string>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/SceneObject.hpp"
#include "engine/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Renderer.hpp"

namespace vs {

namespace {
constexpr float kForwardSpeed = 2;  // units per second
constexpr float kSpinDegrees = 90;  // per second about the mesh's x axis
constexpr float kHeightOffset = 0.5f;
constexpr float kPickUpLife = 5;
}  // namespace

void VSBuffObjects::Init(const VSBuff& b) {
  buff = b;
  // Replaces the authored life in the copy, so a kind not yet in force starts with 5 seconds plus
  // its authored _maxTime.
  buff->lifeTime = kPickUpLife;
  if (!mesh) return;
  if (auto* renderer = mesh->GetComponent<engine::Renderer>())
    renderer->SetSharedMaterial(buff->color);
}

float VSBuffObjects::CurrentTime() {
  currentTime -= engine::Time::FixedDeltaTime();
  // currentTime starts at 0, so the very first read already wraps to the curve's end.
  if (currentTime <= 0) currentTime = postY.LastKeyTime();
  return currentTime;
}

void VSBuffObjects::FixedUpdate() {
  if (!buff) return;
  const float dt = engine::Time::FixedDeltaTime();
  engine::Transform& self = GetTransform();
  if (mesh) {
    const engine::Vec3 at = self.Position();
    // The curve sets y outright; only x and z follow the pick-up.
    mesh->GetTransform().SetPosition({at.x, postY.Evaluate(CurrentTime()) + kHeightOffset, at.z});
  }
  self.Translate(engine::Vec3::Forward() * (kForwardSpeed * dt));
  if (mesh) mesh->GetTransform().Rotate({kSpinDegrees * dt, 0, 0});
}

void VSBuffObjects::OnTriggerEnter(engine::Collider& other) {
  if (!buff || granted_ || !other.Owner().CompareTag("Tank")) return;
  granted_ = true;  // two tanks in one step still grant once
  if (VSMyBuff::Instance)
    VSMyBuff::Instance->AddBuff(*buff);
  else
    engine::Log::Error("Buff pick-up " + Owner().Name() +
                       " touched a tank, but no VSMyBuff is in the scene");
  engine::Log::Info("Added buff " + std::string(ToString(buff->TypeBuff)));
  engine::Destroy(Owner());
}

}  // namespace vs
