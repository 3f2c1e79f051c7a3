/*
 * Starts the mortar battery at the point the level's data names and turns shell landings into
 * jammed tanks. Start hooks a callback into each mortar; a landing then picks a tank, disables it
 * and sets its lane's countdown, which Update runs down until the tank is enabled again. Update
 * also keeps the inPlay_ flag that Landed relies on, and does the clean-up when play ends.
 */
#include "game/mortars/VSMortalLevelEvent.hpp"

#include <cmath>

#include "engine/Time.hpp"
#include "game/gameplay/Level.hpp"
#include "game/gameplay/ZRGameManager.hpp"
#include "game/mortars/VSMortal.hpp"
#include "game/mortars/VSMortalManager.hpp"
#include "game/tanks/Tanks.hpp"

namespace vs {

// With a tank at x 0, z 0, a landing at x 1.2, z 5 hits, while x 1.4 or z 7 misses. Behind the
// tank only one unit still counts. The first match in the manager's tank order wins.
Tanks* VSMortalLevelEvent::TankHitBy(engine::Vec3 landing) {
  ZRGameManager* manager = ZRGameManager::ExistingInstance();
  if (!manager) return nullptr;
  for (const auto& ref : manager->SpawnTanks()) {
    Tanks* tank = ref.Get();
    if (!tank) continue;
    const engine::Vec3 p = tank->GetTransform().Position();
    if (std::abs(landing.x - p.x) <= LaneHalfWidth && landing.z - p.z <= NearTanksDistance &&
        landing.z - p.z >= -1)
      return tank;
  }
  return nullptr;
}

void VSMortalLevelEvent::Start() {
  if (!battery) battery = VSMortalManager::Instance;
  if (!battery) return;
  engine::Ref<VSMortalLevelEvent> self(this);
  for (auto& mortal : battery->mortals)
    if (mortal)
      mortal->landed = [self](engine::Vec3 at) {
        if (self) self->Landed(at);
      };
}

void VSMortalLevelEvent::Landed(engine::Vec3 at) {
  const ZRGameManager* manager = ZRGameManager::ExistingInstance();
  const Level* level = manager ? manager->CurrentGameLevel() : nullptr;
  if (!level || level->mortarStunSeconds <= 0 || !inPlay_) return;
  Tanks* tank = TankHitBy(at);
  // The tank number indexes the lane arrays below, so it has to be in range before the cast.
  if (!tank || tank->idTanks < 0 || tank->idTanks >= kLaneCount) return;
  const auto lane = static_cast<std::size_t>(tank->idTanks);
  // A jammed gun fires nothing; a second hit starts the time again rather than adding to it.
  tank->ShotChargeAbort(true);
  tank->SetEnabled(false);
  jammed_[lane] = tank;
  // Holds the seconds left, not a point in time.
  jammedUntil_[lane] = level->mortarStunSeconds;
  if (jamTemplate)
    if (engine::SceneObject* smoke =
            engine::Engine::Get().Instantiate(jamTemplate, &tank->GetTransform()))
      engine::Destroy(*smoke, level->mortarStunSeconds);
}

void VSMortalLevelEvent::FreeTanks() {
  for (std::size_t i = 0; i < jammed_.size(); ++i) {
    if (jammed_[i]) jammed_[i]->SetEnabled(true);
    jammed_[i] = nullptr;
    jammedUntil_[i] = 0;
  }
}

void VSMortalLevelEvent::Update() {
  const ZRGameManager* manager = ZRGameManager::ExistingInstance();
  const bool playing = manager && manager->CurrentGameplayState() == GameplayState::Game;
  const Level* level = playing ? manager->CurrentGameLevel() : nullptr;
  if (!level) {
    // Runs once on leaving play, because inPlay_ is cleared here and set again only during play.
    if (inPlay_) {
      inPlay_ = false;
      started_ = false;
      startedFor_ = nullptr;
      if (battery && battery->CurrentPhase() != VSMortalManager::Phase::Idle) battery->StopMortal();
      FreeTanks();
    }
    return;
  }
  inPlay_ = true;
  if (startedFor_ != level) {
    startedFor_ = level;
    started_ = false;
  }
  // With mortarAfterObject at 4 the battery starts once the current object id reaches 5. started_
  // keeps it to one run per level.
  if (!started_ && level->mortarCount > 0 && battery &&
      level->CurrentObjectId() > level->mortarAfterObject) {
    started_ = true;
    battery->StartShooting(level->mortarCount);
  }
  const float dt = engine::Time::DeltaTime();
  for (std::size_t i = 0; i < jammed_.size(); ++i) {
    // Lanes without a countdown are skipped, so a tank disabled for another reason is not switched
    // on here.
    if (jammedUntil_[i] <= 0) continue;
    jammedUntil_[i] -= dt;
    // A stun of 3 seconds at 0.5 per frame reaches 0 on the sixth frame, and the tank is freed in
    // that frame.
    if (jammedUntil_[i] > 0) continue;
    jammedUntil_[i] = 0;
    if (jammed_[i]) jammed_[i]->SetEnabled(true);
    jammed_[i] = nullptr;
  }
}

}  // namespace vs
