/*
 * Follows a level through the game manager's state and turns it into one result. EndFrame drives
 * it: Begin notes the coins, level, shots and time when play starts, later frames watch for an
 * outcome, and Finish subtracts those starting values. LateFrame and the swipe handler add facts
 * to the open level in between. While no level is open, current_ is empty and both do nothing.
 */
#include "bot/LevelResults.hpp"

#include <iostream>

#include "engine/Time.hpp"
#include "game/boss/ZRBossBattle.hpp"
#include "game/gameplay/ZRGameManager.hpp"
#include "game/gameplay/ZRGameManagerSO.hpp"
#include "game/tanks/Tanks.hpp"
#include "game/ui/VSUiManager.hpp"

namespace bot {

namespace {
using vs::GameplayState;
using SwipeHandler = engine::Delegate<void(vs::VSPlayerTankInputSystem::SwipeType)>;

vs::ZRBossBattle* Battle() { return vs::ZRBossBattle::Instance.Get(); }
}  // namespace

// Adds up the counters of the tanks that exist now; a level's shots are the difference between two
// such sums.
int LevelResults::ShotsFired() {
  int shots = 0;
  if (auto* manager = vs::ZRGameManager::ExistingInstance())
    for (const auto& tank : manager->SpawnTanks())
      if (tank) shots += tank->ShotCount();
  return shots;
}

void LevelResults::WatchSwipes() {
  auto* manager = vs::ZRGameManager::ExistingInstance();
  vs::VSPlayerTankInputSystem* mapping =
      manager && manager->Settings() ? manager->Settings()->tanksInputSystem.Get() : nullptr;
  // The settings may come to hold another input object, so EndFrame checks this each time.
  // Stopping here when it is unchanged keeps the handler from being added again, which would count
  // a swipe twice.
  if (mapping == swipeSource_.Get()) return;
  if (auto* old = swipeSource_.Get())
    old->OnSwiped -= SwipeHandler::Bind<&LevelResults::OnSwiped>(this);
  swipeSource_ = mapping;
  if (mapping) mapping->OnSwiped += SwipeHandler::Bind<&LevelResults::OnSwiped>(this);
}

void LevelResults::OnSwiped(vs::VSPlayerTankInputSystem::SwipeType) {
  // The manager shifts the towers on a swipe only during play.
  if (current_ && vs::ZRGameManager::CurrentState() == GameplayState::Game)
    ++current_->result.swipes;
}

void LevelResults::LateFrame() {
  // The battle runs inside the Win state; note that it did, before the panels close it.
  if (!current_ || !current_->won) return;
  if (auto* battle = Battle(); battle && battle->State() != vs::State::Null)
    current_->battleSeen = true;
}

void LevelResults::EndFrame() {
  WatchSwipes();
  auto* manager = vs::ZRGameManager::ExistingInstance();
  const GameplayState state = vs::ZRGameManager::CurrentState();
  if (!current_) {
    if (manager && state == GameplayState::Game) Begin();
    return;
  }
  switch (state) {
    case GameplayState::Game:
    case GameplayState::Boss:
    case GameplayState::Pause:
      break;
    case GameplayState::Lose:
      Finish(true);
      break;
    case GameplayState::Win: {
      current_->won = true;
      if (auto* battle = Battle(); battle && battle->State() != vs::State::Null)
        current_->battleSeen = true;
      auto* ui = vs::VSUiManager::Instance();
      // Without a UI manager the status reads Loading, which is no outcome, so the level stays
      // open and is checked again next frame.
      const auto status = ui ? ui->currentStatus : vs::GameplayStatus::Loading;
      if (status == vs::GameplayStatus::LevelCompleted || status == vs::GameplayStatus::LevelLose)
        Finish(false);
      break;
    }
    default:
      // Back to the lobby or a fresh start before a result: the level was left, not played out.
      current_.reset();
      break;
  }
}

void LevelResults::Begin() {
  auto* manager = vs::ZRGameManager::ExistingInstance();
  Running run;
  run.startCoins = manager->Coins();
  run.startLevel = manager->Level();
  run.startShots = ShotsFired();
  run.startTime = engine::Time::GameTime();
  // The manager counts levels from 0: its level 2 is the player's level 3.
  run.result.level = run.startLevel + 1;
  current_ = run;
}

void LevelResults::Finish(bool lost) {
  auto* manager = vs::ZRGameManager::ExistingInstance();
  Running run = *current_;
  // Closed before onResult runs, so a callback that asks InLevel gets false.
  current_.reset();
  LevelResult& r = run.result;
  const int level = manager ? manager->Level() : run.startLevel;
  // A win shows as a higher level number: going from 2 to 3 is "won", while staying at 2 is "lost"
  // even after the Win state.
  r.result = !lost && level > run.startLevel ? "won" : "lost";
  r.coins = manager ? manager->Coins() - run.startCoins : 0;
  r.seconds = engine::Time::GameTime() - run.startTime;
  r.shots = ShotsFired() - run.startShots;
  auto* battle = Battle();
  // The boss fields keep "none" and 0 unless a battle was seen running in this level.
  if (!lost && run.battleSeen && battle && battle->bossValue) {
    const auto info = battle->stateLevelInfo;
    r.boss = info == vs::StateLevelInfo::Win    ? "win"
             : info == vs::StateLevelInfo::Lose ? "lose"
                                                : "none";
    r.scoreLevel = battle->bossValue->ScoreLevel;
  }
  results_.push_back(r);
  if (print_) std::cout << r.Line() << std::endl;
  if (onResult) onResult(r);
  if (wanted_ > 0 && static_cast<int>(results_.size()) >= wanted_ && engine::Engine::Exists())
    engine::Engine::Get().RequestQuit();
}

}  // namespace bot
