/*
 * Drives start-up in a fixed order; an exception from a hook leaves Boot at once, skipping the
 * phases still to come.
 */
#include "engine/Startup.hpp"

#include "engine/Engine.hpp"

namespace engine {

void Startup::Boot(Engine& engine, std::string_view firstScene) {
  Run(StartupPhase::SubsystemRegistration);
  Run(StartupPhase::AfterAssembliesLoaded);
  Run(StartupPhase::BeforeSplashScreen);
  Run(StartupPhase::BeforeSceneLoad);
  engine.LoadFirstScene(firstScene);
  Run(StartupPhase::AfterSceneLoad);
}

}  // namespace engine
