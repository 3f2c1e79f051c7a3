#include "app/App.hpp"

#include <CLI/CLI.hpp>
#include <iostream>

#include "app/CompositionRoot.hpp"
#include "engine/DataFolder.hpp"
#include "engine/Engine.hpp"
#include "engine/KeyValueStore.hpp"
#include "engine/Log.hpp"
#include "engine/Random.hpp"
#include "engine/Startup.hpp"
#include "engine/Systems.hpp"

namespace app {

int Run(const Options& opt) {
  engine::Log::SetVerbose(opt.verbose);
  engine::Random::Seed(opt.seed);
  if (!opt.dataDir.empty()) engine::DataFolder::Set(opt.dataDir);

  std::unique_ptr<engine::Clock> clock;
  if (opt.headless)
    clock = std::make_unique<engine::SimulatedClock>();
  else
    clock = std::make_unique<engine::RealClock>();
  engine::Engine eng(std::move(clock));
  eng.SetHeadless(opt.headless);
  engine::SystemsConfig systems;
  systems.headless = opt.headless;
  systems.window = !opt.headless;
  engine::InstallSystems(eng, systems);
  eng.SetStore(engine::KeyValueStore::Open(engine::DataFolder::Get() / "store.db"));

  engine::Startup startup;
  Compose(startup);
  startup.Boot(eng, opt.scene.empty() ? FirstSceneName() : opt.scene);

  if (opt.frames >= 0)
    eng.RunFrames(opt.frames);
  else if (opt.seconds >= 0)
    eng.RunSeconds(opt.seconds);
  else
    while (!eng.QuitRequested()) eng.Frame();
  eng.NotifyQuit();
  if (opt.dumpScene) std::cout << eng.DumpScenes();
  return engine::Log::ErrorCount() > 0 && opt.headless ? 1 : 0;
}


int Main(int argc, char** argv) {
  CLI::App cli{"Vardo Siege"};
  Options opt;
  cli.add_flag("--headless", opt.headless, "Run without a window on the simulated clock");
  cli.add_option("--frames", opt.frames, "Run this many frames, then exit");
  cli.add_option("--seconds", opt.seconds, "Run this many seconds, then exit");
  cli.add_option("--seed", opt.seed, "Seed of the random generator");
  cli.add_option("--data-dir", opt.dataDir, "Folder for the player's data");
  cli.add_flag("--verbose", opt.verbose, "Print the system's information and warning lines");
  cli.add_flag("--dump-scene", opt.dumpScene, "Print the tree of open scenes after the run");
  cli.add_option("--scene", opt.scene, "Open this registered scene directly");
  CLI11_PARSE(cli, argc, argv);
  return Run(opt);
}

}  // namespace app
