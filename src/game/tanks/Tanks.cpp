#include "game/tanks/Tanks.hpp"

#include "engine/Log.hpp"
#include "engine/Time.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/Renderer.hpp"
#include "game/audio/VSSoundManager.hpp"
#include "game/buffs/VSMyBuff.hpp"
#include "game/gameplay/ZRGameManager.hpp"
#include "game/gameplay/ZRGameManagerSO.hpp"
#include "game/tanks/Tower.hpp"
#include "game/tanks/VSFire.hpp"
#include "game/upgrades/ZRUpgrade.hpp"

namespace vs {

// Everything below the first frame runs on the shot path: no allocation, no logging.

void Tanks::Start() {
  // Without a template the pool stays empty and Shoot finds nothing to fire.
  if (fireTemplate) PoolFire = SceneObjectPool(fireTemplate, PoolSize);
}

void Tanks::Update() {
  if (!myTower) return;
  engine::Transform& mount = myTower->GetTransform();
  if (aimedMount_ == myTower.Get() && mount.Version() == aimedVersion_ && aimedAt_.x == target.x &&
      aimedAt_.y == target.y && aimedAt_.z == target.z)
    return;
  mount.LookAt(target);
  // Read once more so the version moves with any later change, the turn just made included.
  (void)mount.Position();
  aimedMount_ = myTower.Get();
  aimedAt_ = target;
  aimedVersion_ = mount.Version();
}

void Tanks::LateUpdate() {
  const float dt = engine::Time::SmoothDeltaTime();
  _shootTime += dt;
  // Runs on between charges too, so quick repeated presses cannot beat the shot spacing.
  _lastShootTime += dt;
  if (ZRGameManager::CurrentState() != GameplayState::Game)
    _shotingCharging = false;
  else if (_shotingCharging)
    Shoot();
}

// Projectiles still in flight are destroyed with the tank.
void Tanks::OnDestroy() { PoolFire.DestroyAll(); }

// Carried time counts toward the first shot: with 0.15 s handed over, it is due 0.05 s later.
void Tanks::ShotChargeStart(ChargeTimes prevTankTimes) {
  if (_shotingCharging) return;
  _shotingCharging = true;
  firstShoot = true;
  _shootTime = prevTankTimes.first;
}

Tanks::ChargeTimes Tanks::ShotChargeAbort(bool force) {
  if (!_shotingCharging) return {0, 0};
  _shotingCharging = false;
  // A forced abort skips the release shot and returns the time gathered so far.
  if (!force && firstShoot) {
    // A short press: one shot at release, still spaced from the last one.
    _shootTime = delayBetweenShots;
    Shoot();
  }
  return {_shootTime, _lastShootTime};
}

void Tanks::Shoot() {
  const GameplayState state = ZRGameManager::CurrentState();
  Tower* numbered = nullptr;
  if (state != GameplayState::Null) {
    ZRGameManagerSO* settings = ZRGameManager::Instance()->Settings();
    if (settings && numberColor >= 0 && numberColor < kLaneCount)
      numbered = settings->spawnTowers[static_cast<std::size_t>(numberColor)].Get();
  }
  if (!numbered) numbered = targetTower.Get();
  if (numbered && numbered->IsFlip()) return;
  if (firstShoot && _shootTime < delayBetweenShots) return;
  if (_lastShootTime < delayBetweenShots || state != GameplayState::Game) return;
  firstShoot = false;
  _lastShootTime = 0;
  _shootTime = 0;

  ObjectPool* pooled = PoolFire.FreeObject();
  if (!pooled) return;  // all in flight
  engine::SceneObject& shot = *pooled->Objects;
  if (auto* filter = shot.GetComponent<engine::MeshFilter>())
    filter->mesh = nullptr;  // only the effect shows
  if (auto* r = shot.GetComponent<engine::Renderer>()) r->SetSharedMaterial(material);
  Tower* carried = targetTower.Get();
  VSFire* fire = shot.GetComponent<VSFire>();
  if (fire) fire->Init(carried ? carried->color : VSColor::Blue);

  if (myTower) shot.GetTransform().SetRotation(myTower->GetTransform().Rotation());
  engine::Vec3 muzzle = GetTransform().Position();
  if (carried)
    muzzle = carried->pointShot ? carried->pointShot->GetTransform().Position()
                                : carried->GetTransform().Position();
  pooled->SetPositions(muzzle);

  if (fire) {
    const int upgrade = ZRUpgrade::Instance ? ZRUpgrade::Instance->Damage(idTanks) : 1;
    const float bonus = VSMyBuff::Instance ? VSMyBuff::Instance->BustDamage() : 0.0f;
    fire->damage = upgrade + static_cast<int>(bonus);
  }
  if (VSSoundManager::HasInstance()) {
    auto* sound = VSSoundManager::Instance();
    sound->PlayFirst(sound->tankShootingClips);
  }
  ++shotCount_;
  if (engine::Log::Verbose()) engine::Log::Info("Shot from " + Owner().Name());
}

}  // namespace vs
