/*
 * Warns of walls close to the tanks and marks the moment a level is lost. DangerCue measures the
 * nearest active enemy wall in each lane every frame, then shows, places and pulses that lane's
 * marker. WallHitCue watches for the state turning to Lose and starts a countdown that fades a
 * flash and shakes the camera, restoring the camera at the end. Both count unscaled time, so
 * slowing the game clock does not slow them.
 */
#include "content/game/ThreatCues.hpp"

#include <algorithm>
#include <cmath>

#include "engine/Time.hpp"
#include "engine/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Image.hpp"
#include "game/audio/VSSoundManager.hpp"
#include "game/gameplay/Level.hpp"
#include "game/gameplay/LevelObject.hpp"
#include "game/gameplay/ZRGameManager.hpp"
#include "game/tanks/Tanks.hpp"

namespace content::game {

namespace {

using namespace engine;

constexpr float kFarAway = 1e9f;

}  // namespace

// Returns the distance along z from the lane's tank to its nearest active enemy wall, or kFarAway
// when there is no running game, level, tank or wall. A wall already past the tank gives a
// negative distance.
float DangerCue::NearestWall(int lane) {
  const vs::ZRGameManager* manager = vs::ZRGameManager::ExistingInstance();
  if (!manager || manager->CurrentGameplayState() != vs::GameplayState::Game) return kFarAway;
  const vs::Level* level = manager->CurrentGameLevel();
  const auto& tanks = manager->SpawnTanks();
  if (!level || lane < 0 || lane >= static_cast<int>(tanks.size()) || !tanks[lane]) return kFarAway;
  const float tankZ = tanks[static_cast<std::size_t>(lane)]->GetTransform().Position().z;
  float nearest = kFarAway;
  for (const vs::LevelObject& o : level->LevelObjects) {
    if (o.Type != vs::LevelObject::TypeObject::Enemy || o.IdRoad != lane) continue;
    const SceneObject* wall = o.CurrentObject();
    if (!wall || !wall->ActiveInHierarchy()) continue;
    nearest = std::min(nearest, wall->GetTransform().Position().z - tankZ);
  }
  return nearest;
}

void DangerCue::Update() {
  phase_ += Time::UnscaledDeltaTime();
  const vs::ZRGameManager* manager = vs::ZRGameManager::ExistingInstance();
  const Camera* camera = Camera::Main();
  for (int lane = 0; lane < vs::kLaneCount; ++lane) {
    ui::Image* marker = markers[static_cast<std::size_t>(lane)].Get();
    if (!marker) continue;
    const float distance = NearestWall(lane);
    // A distance other than kFarAway means NearestWall found this lane's tank, which is why the
    // tank is used below without another check.
    const bool danger = distance < DangerDistance && manager && camera;
    if (marker->Owner().ActiveSelf() != danger) marker->Owner().SetActive(danger);
    if (!danger) continue;
    // Just in front of the tank, on the ground: where the wall will hit.
    const Vec3 tank =
        manager->SpawnTanks()[static_cast<std::size_t>(lane)]->GetTransform().Position();
    const Vec3 at = camera->WorldToScreenPoint({tank.x, 0.05f, tank.z + 3.0f});
    // Screen x and y only; the depth from the projection is dropped for the flat marker.
    marker->GetTransform().SetPosition({at.x, at.y, 0});
    // Closer walls pulse faster and stronger.
    const float closeness = std::clamp(1.0f - distance / DangerDistance, 0.0f, 1.0f);
    // Halfway into DangerDistance closeness is 0.5, so the speed is 11 and the alpha swings
    // between 0.25 and 0.65.
    const float speed = 6.0f + 10.0f * closeness;
    const float pulse = 0.5f + 0.5f * std::sin(phase_ * speed);
    marker->color.a = 0.25f + 0.5f * closeness * pulse + 0.15f * pulse;
  }
}

void WallHitCue::Update() {
  const vs::GameplayState state = vs::ZRGameManager::CurrentState();
  // Acts on the change of state, so staying in Lose does not restart the flash every frame.
  if (state != seen_) {
    // Only a wall reaching the tanks ends a level in Lose; the lost boss fight ends in Win.
    if (state == vs::GameplayState::Lose) Begin();
    seen_ = state;
  }
  if (left_ <= 0) return;
  left_ -= Time::UnscaledDeltaTime();
  const float t = std::max(left_, 0.0f);
  if (flash) flash->color.a = 0.55f * t / FlashSeconds;
  if (Camera* camera = Camera::Main(); camera && shaking_) {
    // Falls from 1 to 0 over the first ShakeSeconds, while the flash fades over the whole of
    // FlashSeconds.
    const float shake = std::max(0.0f, t - (FlashSeconds - ShakeSeconds)) / ShakeSeconds;
    const float k = 0.25f * shake;
    camera->GetTransform().SetLocalPosition(
        cameraRest_ + Vec3{std::sin(t * 71.0f) * k, std::cos(t * 53.0f) * k, 0});
  }
  if (left_ <= 0) End();
}

void WallHitCue::Begin() {
  shown_ = true;
  left_ = FlashSeconds;
  if (flash) {
    flash->Owner().SetActive(true);
    flash->color.a = 0.55f;
  }
  if (Camera* camera = Camera::Main()) {
    // During a shake the camera is off its rest position, so a second Begin must keep the one
    // saved first.
    if (!shaking_) cameraRest_ = camera->GetTransform().LocalPosition();
    shaking_ = true;
  }
  if (vs::VSSoundManager::HasInstance()) {
    vs::VSSoundManager* sound = vs::VSSoundManager::Instance();
    sound->PlayRandomOneShot(sound->hitEffectSound);
  }
}

void WallHitCue::End() {
  if (flash) flash->Owner().SetActive(false);
  // Puts back the exact saved position, so no offset from the last shaken frame remains.
  if (Camera* camera = Camera::Main(); camera && shaking_)
    camera->GetTransform().SetLocalPosition(cameraRest_);
  shaking_ = false;
}

}  // namespace content::game
