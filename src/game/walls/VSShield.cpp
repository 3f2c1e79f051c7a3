/*
 * Drives one shield fragment through a cycle: OnEnable dresses it and holds it weightless, force
 * throws it and later parks it switched off, ready to be enabled again.
 */
#include "game/walls/VSShield.hpp"

#include "engine/Random.hpp"
#include "engine/SceneObject.hpp"
#include "engine/Transform.hpp"
#include "engine/Waits.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/MeshFilter.hpp"

namespace vs {

void VSShield::OnEnable() {
  if (mesh && !randomMesh.empty())
    mesh->mesh = randomMesh[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(randomMesh.size())))];
  rb = Owner().GetComponent<engine::Rigidbody>();
  if (rb) rb->useGravity = false;
}

engine::Routine VSShield::force() {
  // The piece may be destroyed during the wait, so this reference is checked before any member is
  // touched.
  engine::Ref<VSShield> self(this);
  timeLife = LifeSeconds;
  isDead = true;
  if (rb) rb->useGravity = true;
  // Detached, the piece no longer follows the wall or gets switched off with it.
  GetTransform().SetParent(nullptr);
  if (rb) {
    rb->AddForce(
        {engine::Random::Range(-300.0f, 300.0f), engine::Random::Range(300.0f, 500.0f), 100.0f});
    rb->AddTorque({300, 300, 300});
  }
  co_await engine::wait::Seconds(LifeSeconds);
  if (!self) co_return;
  isDead = false;
  if (rb) {
    // Without this the parked piece would keep its falling speed.
    rb->velocity = {};
    rb->useGravity = false;
  }
  GetTransform().SetPosition({});
  // The all-zero quaternion, as the pieces have always been parked with.
  GetTransform().SetRotation(engine::Quat{0, 0, 0, 0});
  Owner().SetActive(false);
}

}  // namespace vs
