#pragma once
// The start-up phases, in the order the engine runs them. Systems add their hooks from the
// composition root (app/), never through static initialisation.
#include <functional>
#include <string_view>
#include <vector>

namespace engine {

enum class StartupPhase {
  SubsystemRegistration,
  AfterAssembliesLoaded,
  BeforeSplashScreen,
  BeforeSceneLoad,
  AfterSceneLoad
};

class Startup {
 public:
  void Add(StartupPhase phase, std::function<void()> hook) {
    hooks_[static_cast<int>(phase)].push_back(std::move(hook));
  }
  void Run(StartupPhase phase) {
    for (auto& h : hooks_[static_cast<int>(phase)]) h();
  }
  // Runs the first four phases, loads the first scene, then runs the last phase.
  void Boot(class Engine& engine, std::string_view firstScene);

 private:
  std::vector<std::function<void()>> hooks_[5];
};

}  // namespace engine
