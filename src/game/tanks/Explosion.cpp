#include "game/tanks/Explosion.hpp"

#include "engine/Random.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Primitives.hpp"

namespace vs {

void Explosion::Start() { ComputePivot(); }

void Explosion::ComputePivot() {
  const float p = cubeSize * static_cast<float>(cubesInRow) * 0.5f;
  cubesPivot = {p, p, p};
}

void Explosion::explode(std::shared_ptr<engine::Material> mat) {
  material = std::move(mat);
  if (!Started()) ComputePivot();
  const engine::Vec3 at = GetTransform().Position();
  Owner().SetActive(false);
  for (int x = 0; x < cubesInRow; ++x)
    for (int y = 0; y < cubesInRow; ++y)
      for (int z = 0; z < cubesInRow; ++z) CreatePiece(x, y, z);
  Push();
  if (explosionParticle) {
    const engine::Vec3 where =
        explosionLocation ? explosionLocation->GetTransform().Position() : at;
    engine::Engine::Get().Instantiate(explosionParticle.name, where, engine::Quat::Identity());
  }
}

void Explosion::explodBoss(int row, std::shared_ptr<engine::Material> mat, engine::Color color) {
  if (mat) mat->color = color;
  material = std::move(mat);
  if (!Started()) ComputePivot();
  for (int x = 0; x < row; ++x)
    for (int y = 0; y < row; ++y)
      for (int z = 0; z < row; ++z) CreatePiece(x, y, z);
  Push();
}

void Explosion::CreatePiece(int x, int y, int z) {
  const engine::Vec3 at =
      GetTransform().Position() +
      engine::Vec3{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)} * cubeSize -
      cubesPivot;
  engine::SceneObject& piece =
      engine::CreatePrimitive(engine::PrimitiveType::Sphere, "Piece", nullptr, material);
  piece.GetTransform().SetPosition(at);
  const float s = cubeSize + engine::Random::Range(0.1f, 0.4f);
  piece.GetTransform().SetLocalScale({s, s, s});
  piece.AddComponent<engine::SphereCollider>();
  auto* body = piece.AddComponent<engine::Rigidbody>();
  body->mass = cubeSize;
  engine::Destroy(piece, engine::Random::Range(0.5f, 1.0f));
}

void Explosion::Push() {
  const engine::Vec3 at = GetTransform().Position();
  engine::Ref<engine::Collider> hits[256];
  const int n = engine::Physics::OverlapSphere(at, explosionRadius, hits);
  for (int i = 0; i < n; ++i)
    if (auto* c = hits[i].Get())
      if (auto* body = c->AttachedRigidbody())
        body->AddExplosionForce(explosionForce, at, explosionRadius, explosionUpward);
}

}  // namespace vs
