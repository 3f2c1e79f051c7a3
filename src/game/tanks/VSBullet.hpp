#pragma once
// A mortar shell: flies along a parabola to its target point and bursts on a wall (destroying
// it) or a marker.
#include "engine/Component.hpp"
#include "engine/Engine.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "engine/SceneObject.hpp"

namespace vs {

class VSBullet : public engine::Component {
 public:
  static constexpr float ArcHeight = 6;

  float speed = 0.3f;  // parabola parameter per second
  engine::TemplateRef particleExplosion;
  engine::Ref<engine::SceneObject> particleMissile;
  engine::Vec3 currentPoint;
  engine::Vec3 stPos;
  float animations = 0;
  bool isMove = false;

  bool IsLife() const { return isLife; }
  void SetIsLife(bool value) { isLife = value; }

  void Init(engine::Vec3 targetPoint);

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Burst();
  bool isLife = false;
};

}  // namespace vs
