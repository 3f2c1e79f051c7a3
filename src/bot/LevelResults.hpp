#pragma once
// Watches the gameplay manager and the boss battle and keeps one result per played level:
// a level starts when the manager enters Game and ends at Lose, or after Win once the panels
// show the outcome. It only reads game state (and listens to the tank input's swipes).
// A headless run prints each result as it comes and asks the run to end after the wanted
// number of levels.
#include <functional>
#include <optional>
#include <vector>

#include "bot/LevelResult.hpp"
#include "engine/Engine.hpp"
#include "engine/Ref.hpp"
#include "game/gameplay/VSPlayerTankInputSystem.hpp"

namespace bot {

class LevelResults : public engine::EngineSystem {
 public:
  // levels > 0: quit once that many levels have a result. print: one line per level on stdout.
  LevelResults(int levels, bool print) : wanted_(levels), print_(print) {}

  void LateFrame() override;
  void EndFrame() override;

  const std::vector<LevelResult>& Results() const { return results_; }
  bool InLevel() const { return current_.has_value(); }
  // Called with each result as it is recorded.
  std::function<void(const LevelResult&)> onResult;

 private:
  struct Running {
    LevelResult result;
    int startCoins = 0;
    int startLevel = 0;
    int startShots = 0;
    double startTime = 0;
    bool won = false;         // the manager reached Win
    bool battleSeen = false;  // the boss battle ran in this level
  };

  void Begin();
  void Finish(bool lost);
  void WatchSwipes();
  void OnSwiped(vs::VSPlayerTankInputSystem::SwipeType swipe);
  static int ShotsFired();

  int wanted_;
  bool print_;
  std::vector<LevelResult> results_;
  std::optional<Running> current_;
  engine::Ref<vs::VSPlayerTankInputSystem> swipeSource_;
};

}  // namespace bot
