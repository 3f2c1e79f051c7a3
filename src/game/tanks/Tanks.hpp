#pragma once
// A tank base in one lane. It never moves; it carries one of the three coloured towers and fires
// while held: one shot at release for a short press, otherwise one every 0.2 s of game time.
// Its 20 projectiles are pooled and a shot allocates nothing.
#include <memory>
#include <utility>

#include "engine/Component.hpp"
#include "engine/Engine.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "engine/SceneObject.hpp"
#include "game/tanks/SceneObjectPool.hpp"

namespace engine {
class Material;
}

namespace vs {

class Tower;

class Tanks : public engine::Component {
 public:
  static constexpr int PoolSize = 20;
  // Times of a charge: (time since the charge began, time since the last shot).
  using ChargeTimes = std::pair<float, float>;

  std::shared_ptr<engine::Material> material;  // given to this tank's projectiles
  engine::Ref<engine::SceneObject> myTower;    // the tower mount
  engine::Vec3 target;                         // aim point: the lane's wall spawn point
  int idTanks = 0;                             // lane, and the upgrade it uses
  engine::Ref<Tower> targetTower;              // the tower carried
  engine::TemplateRef fireTemplate;            // the projectile
  SceneObjectPool PoolFire;                    // made on the first frame

  int NumberCollor() const { return numberColor; }
  void SetNumberCollor(int n) { numberColor = n; }
  float DelayBetweenShots() const { return delayBetweenShots; }
  bool ShotingCharging() const { return _shotingCharging; }
  bool FirstShoot() const { return firstShoot; }
  float ShootTime() const { return _shootTime; }
  float LastShootTime() const { return _lastShootTime; }
  // Shots fired since the tank was made.
  int ShotCount() const { return shotCount_; }

  // Begins a charge carrying over the first time of another tank's charge (nothing if charging).
  void ShotChargeStart(ChargeTimes prevTankTimes);
  // Ends the charge; without force a press that fired nothing fires one shot now.
  ChargeTimes ShotChargeAbort(bool force);
  // Fires one projectile when the timing, the tower and the pool allow.
  void Shoot();

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  float delayBetweenShots = 0.2f;
  int numberColor = 0;
  float _lastShootTime = 0;
  float _shootTime = 0;
  bool _shotingCharging = false;
  bool firstShoot = false;
  int shotCount_ = 0;
  // What the mount was last turned for: the same target from the same placement turns it the
  // same way, so it is not worked out again until one of them moves.
  const engine::SceneObject* aimedMount_ = nullptr;
  engine::Vec3 aimedAt_;
  unsigned aimedVersion_ = 0;
};

}  // namespace vs
