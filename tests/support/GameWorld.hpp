#pragma once
// A TestWorld that starts the game the way the executable does: the composition root's
// start-up phases, then the first scene. The system's own log lines are on (and captured).
#include "engine/Startup.hpp"
#include "support/TestWorld.hpp"

namespace testing_support {

class GameWorld : public TestWorld {
 public:
  // boot = false leaves the phases composed but not run: add hooks, then call Boot().
  explicit GameWorld(bool boot = true, double frameLength = 1.0 / 60.0);
  ~GameWorld();

  engine::Startup& Startup() { return startup_; }
  void Boot();

 private:
  bool wasVerbose_;
  engine::Startup startup_;
};

}  // namespace testing_support
