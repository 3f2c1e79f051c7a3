#include "support/GameWorld.hpp"

#include "app/CompositionRoot.hpp"
#include "engine/Log.hpp"

namespace testing_support {

GameWorld::GameWorld(bool boot, double frameLength)
    : TestWorld(frameLength), wasVerbose_(engine::Log::Verbose()) {
  engine::Log::SetVerbose(true);  // the capture keeps the lines off the console
  app::Compose(startup_);
  if (boot) Boot();
}

GameWorld::~GameWorld() { engine::Log::SetVerbose(wasVerbose_); }

void GameWorld::Boot() { startup_.Boot(Engine(), app::FirstSceneName()); }

}  // namespace testing_support
