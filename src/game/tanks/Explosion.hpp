/*
 * Holds the tuning of a burst and its two entry points, explode and explodBoss, which share the
 * same steps for placing and pushing the pieces.
 */
#pragma once
// A break-apart burst: a cube of small spheres thrown away from the effect's position.
#include <memory>

#include "engine/Component.hpp"
#include "engine/Engine.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "engine/SceneObject.hpp"

namespace engine {
class Material;
}

namespace vs {

class Explosion : public engine::Component {
 public:
  float cubeSize = 0.2f;
  int cubesInRow = 5;
  float explosionForce = 50;
  float explosionRadius = 4;
  float explosionUpward = 0.4f;
  // Derived from cubeSize and cubesInRow, at the latest when the first burst begins; a value set
  // by hand is overwritten.
  engine::Vec3 cubesPivot;
  std::shared_ptr<engine::Material> material;
  engine::TemplateRef explosionParticle;
  // Where the particle effect appears; when unset, the burst's own position is used.
  engine::Ref<engine::SceneObject> explosionLocation;

  void explode(std::shared_ptr<engine::Material> mat);
  void explodBoss(int row, std::shared_ptr<engine::Material> mat, engine::Color color);

  void Start() override;

 private:
  void ComputePivot();
  void CreatePiece(int x, int y, int z);
  void Push();
};

}  // namespace vs
