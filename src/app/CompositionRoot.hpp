#pragma once
#include <cstdint>
#include <string>

namespace engine {
class Engine;
class Startup;
}  // namespace engine

namespace app {

struct Options {
  bool headless = false;
  int frames = -1;
  double seconds = -1;
  std::uint64_t seed = 0;
  std::string dataDir;
  bool verbose = false;
  bool dumpScene = false;
  std::string scene;
};

// Registers every scene and template, and every system's start-up hooks, by phase.
void Compose(engine::Startup& startup);
// The first scene the game opens.
const char* FirstSceneName();
int Run(const Options& options);

}  // namespace app
