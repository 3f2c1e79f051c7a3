#pragma once
// The tutorial a new player sees on the first level: three screens one after another, each
// holding the level still until the player closes it. Once all three were seen the store
// remembers it and the tutorial never runs again, unless it is reset.
#include <vector>

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/SceneObject.hpp"
#include "engine/Task.hpp"

namespace vs {

class VSOnBoarding : public engine::Component {
 public:
  // Seconds of game time before the first screen and between a closed screen and the next.
  static constexpr double FirstDelay = 2;
  static constexpr double NextDelay = 5;
  static constexpr int ScreenCount = 3;

  // The tutorial screens in order (authored inactive).
  std::vector<engine::Ref<engine::SceneObject>> onBoard;

  // Every level start: runs the tutorial unless it was completed. Not awaited; a second call
  // while one runs starts another run sharing the screen index.
  void StartOnBoards();
  // The close button of each screen: hides it and lets the level go on.
  void CloseOnBoard();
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

  engine::Ref<engine::SceneObject> _currentOnBoard;
  int _numberCurrentOnBoard = 0;
  // A tutorial already under way: a level started meanwhile does not begin a second one.
  bool running_ = false;
};

}  // namespace vs
