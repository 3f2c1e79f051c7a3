#pragma once
// The tutorial a new player sees over the first levels: three screens one after another, each
// holding the level still until the player closes it. A screen comes at a calm moment of play:
// at least FirstDelay into a level, at most one a level (a lesson, then play), and only once
// `due` says its lesson fits what is on the track (no wall close to the tanks; the swipe lesson
// when a lane's wall needs another colour). Once all three were seen the store remembers it and
// the tutorial never runs again, unless it is reset.
//
// Beside it, a card introduces each end-of-level fight the first time it comes: the boss fight
// at the first level's end as the fighters jump, the duel at the fifth level's end before its
// first strike. The card holds the fight (time stands still) until it is closed; each is shown
// once and remembered on its own.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/SceneObject.hpp"
#include "engine/Task.hpp"

namespace vs {

class VSOnBoarding : public engine::Component {
 public:
  // Seconds of game time into a level before a screen, and at least between a closed screen
  // and the next (which also waits for another level).
  static constexpr double FirstDelay = 2;
  static constexpr double NextDelay = 5;
  static constexpr int ScreenCount = 3;

  // The tutorial screens in order (authored inactive).
  std::vector<engine::Ref<engine::SceneObject>> onBoard;
  // Whether screen `index` may show now (optional: without it any moment of play will do).
  std::function<bool(int index)> due;
  // The fights' cards (authored inactive; optional).
  engine::Ref<engine::SceneObject> bossCard;
  engine::Ref<engine::SceneObject> duelCard;
  static constexpr std::string_view BossCardKey = "SeenBossCard";
  static constexpr std::string_view DuelCardKey = "SeenDuelCard";

  // Every level start: runs the tutorial unless it was completed. Not awaited; a second call
  // while one runs starts another run sharing the screen index.
  void StartOnBoards();
  // The close button of each screen: hides it and lets the level go on (or the fight, under a
  // fight's card).
  void CloseOnBoard();
  // The fight card showing now, or null.
  engine::SceneObject* FightCard() const { return fightCard_.Get(); }

  void Update() override;
  // Back to the first screen, not completed: the next level start runs the tutorial again.
  void Reset();

  engine::SceneObject* CurrentOnBoard() const { return _currentOnBoard.Get(); }
  int NumberCurrentOnBoard() const { return _numberCurrentOnBoard; }
  static bool IsCompleted();

 private:
  engine::Task<> RunOnBoards();
  // Shows onBoard[_numberCurrentOnBoard] and holds the level; null (and an error line) when
  // there is no such screen.
  engine::SceneObject* ShowOnBoard();

  // Shows the card unless its key says it was seen, and holds the fight.
  void ShowFightCard(engine::SceneObject* card, std::string_view key);

  // Play is calm enough for screen `index`: settled, far enough into a level that is not the
  // one the last screen was shown in, and due.
  bool Ready(int index) const;

  engine::Ref<engine::SceneObject> _currentOnBoard;
  engine::Ref<engine::SceneObject> fightCard_;
  int levelStarts_ = 0;        // levels started while this component lives
  int shownAtStart_ = -1;      // the level start the last screen came in
  double levelStartedAt_ = 0;  // game time of the last level start
  int _numberCurrentOnBoard = 0;
  // A tutorial already under way: a level started meanwhile does not begin a second one.
  bool running_ = false;
};

}  // namespace vs
