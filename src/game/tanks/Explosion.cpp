#include "game/tanks/Explosion.hpp"

#include <vector>

#include "engine/Random.hpp"
#include "engine/Time.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Primitives.hpp"
#include "engine/render/Renderer.hpp"

namespace vs {

// A piece of a burst: flies for its time, then is hidden and kept for the next burst.
class ExplosionPiece : public engine::Component {
 public:
  // Set anew by CreatePiece for each burst; a reused piece still holds a value at or below zero
  // from its last flight.
  float secondsLeft = 0;
  void Update() override {
    secondsLeft -= engine::Time::DeltaTime();
    if (secondsLeft <= 0) Owner().SetActive(false);
  }
};

namespace {
std::vector<engine::Ref<ExplosionPiece>>& KeptExplosionPieces() {
  static std::vector<engine::Ref<ExplosionPiece>> kept;
  return kept;
}

// A hidden piece of an earlier burst, or null when every one is in flight.
ExplosionPiece* IdleExplosionPiece() {
  auto& kept = KeptExplosionPieces();
  // Pieces destroyed since the last burst leave empty references; they go first because the loop
  // below uses each entry unchecked.
  std::erase_if(kept, [](const engine::Ref<ExplosionPiece>& p) { return !p; });
  // An object already marked for destruction can look idle, so it is passed over.
  for (auto& p : kept)
    if (!p->Owner().ActiveSelf() && !p->Owner().Destroying()) return p.Get();
  return nullptr;
}
}  // namespace

void Explosion::Start() { ComputePivot(); }

// Half the side of the cube: 0.2 * 5 * 0.5 = 0.5 with the default values, so the first piece sits
// 0.5 below the position on each axis.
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
    engine::Engine::Get().Instantiate(explosionParticle, where, engine::Quat::Identity());
  }
}

// A burst of row * row * row pieces that leaves the owner active and spawns no particle effect.
// The colour is written into the given material itself, so whatever else shares that material
// changes too.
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
  ExplosionPiece* piece = IdleExplosionPiece();
  engine::Rigidbody* body = nullptr;
  if (piece) {
    engine::SceneObject& o = piece->Owner();
    o.GetTransform().SetPositionAndRotation(at, engine::Quat::Identity());
    if (auto* r = o.GetComponent<engine::Renderer>()) r->SetSharedMaterial(material);
    body = o.GetComponent<engine::Rigidbody>();
    o.SetActive(true);
  } else {
    engine::SceneObject& o =
        engine::CreatePrimitive(engine::PrimitiveType::Sphere, "Piece", nullptr, material);
    o.GetTransform().SetPosition(at);
    piece = o.AddComponent<ExplosionPiece>();
    KeptExplosionPieces().emplace_back(piece);
  }
  // With cubeSize 0.2 the piece is 0.3 to 0.6 across, so neighbours overlap at the start.
  const float s = cubeSize + engine::Random::Range(0.1f, 0.4f);
  piece->GetTransform().SetLocalScale({s, s, s});
  // A new piece has no body yet; a reused one normally brings its own.
  if (!body) {
    piece->Owner().AddComponent<engine::SphereCollider>();
    body = piece->Owner().AddComponent<engine::Rigidbody>();
  }
  // A reused body still carries the motion of its last flight, which would add to the new push.
  body->velocity = {};
  body->angularVelocity = {};
  body->mass = cubeSize;
  piece->secondsLeft = engine::Random::Range(0.5f, 1.0f);
}

void Explosion::Push() {
  const engine::Vec3 at = GetTransform().Position();
  // The fixed buffer avoids an allocation and caps one push at 256 colliders. Any rigidbody in
  // reach is pushed, not just the pieces.
  engine::Ref<engine::Collider> hits[256];
  const int n = engine::Physics::OverlapSphere(at, explosionRadius, hits);
  for (int i = 0; i < n; ++i)
    if (auto* c = hits[i].Get())
      if (auto* body = c->AttachedRigidbody())
        body->AddExplosionForce(explosionForce, at, explosionRadius, explosionUpward);
}

}  // namespace vs
