#pragma once
// A wall's special ability. The wall's template names an ability template; when the wall takes
// its lane colour it makes its own instance of it under itself and runs the instance's Use
// routine on itself for the rest of its life, so every wall keeps its own ability state.
#include "engine/Component.hpp"
#include "engine/Routine.hpp"

namespace engine {
class Animator;
}

namespace vs {

class Wall;

class Ability : public engine::Component {
 public:
  // Runs for the life of the wall; the wall hosts it, so it ends when the wall goes away.
  virtual engine::Routine Use(Wall& wall) = 0;

 protected:
  // The wall's animator: on the wall itself, or the first one under it.
  static engine::Animator* WallAnimator(Wall& wall);
};

}  // namespace vs
