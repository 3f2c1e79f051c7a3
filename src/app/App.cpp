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
#include "engine/Time.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SdlBackend.hpp"

namespace app {

namespace {

// --screenshot FILE --at SECONDS
struct ScreenshotRequest {
  std::string file;
  double at = 0;
  bool Wanted() const { return !file.empty(); }
};

// The scene a start opens: the one asked for with --scene, else the first scene, from which
// the splash brings the game up.
std::string StartScene(const Options& opt) {
  if (!opt.scene.empty()) return opt.scene;
  return FirstSceneName();
}

int RunWith(const Options& opt, const ScreenshotRequest& shot) {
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

  auto* render = eng.GetSystem<engine::RenderSystem>();
  if (shot.Wanted() && render) {
    // Headless runs draw nothing; a screenshot needs pixels, so draw into a software surface.
    if (!render->Draws()) render->SetBackend(engine::SdlBackend::OpenSurface());
    render->ScheduleScreenshot(shot.file, shot.at);
  } else if (shot.Wanted()) {
    engine::Log::Error("Screenshot " + shot.file + ": there is no renderer");
  }

  engine::Startup startup;
  Compose(startup, opt);
  startup.Boot(eng, StartScene(opt));

  if (opt.frames >= 0)
    eng.RunFrames(opt.frames);
  else if (opt.seconds >= 0)
    eng.RunSeconds(opt.seconds);
  else if (shot.Wanted() && render)
    while (!eng.QuitRequested() && render->ScreenshotPending()) eng.Frame();
  else
    while (!eng.QuitRequested()) eng.Frame();
  if (render && render->ScreenshotPending())
    engine::Log::Error("Screenshot " + shot.file + " was not written: the run ended at " +
                       std::to_string(engine::Time::UnscaledTime()) + " s, before --at " +
                       std::to_string(shot.at));
  eng.NotifyQuit();
  if (opt.dumpScene) std::cout << eng.DumpScenes();
  return engine::Log::ErrorCount() > 0 && opt.headless ? 1 : 0;
}

}  // namespace

int Run(const Options& opt) { return RunWith(opt, {}); }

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
  cli.add_option("--remote-config", opt.remoteConfig,
                 "Fetch the remote configuration from this http or https address");
  ScreenshotRequest shot;
  auto* file =
      cli.add_option("--screenshot", shot.file, "Write a PNG of the frame drawn at --at seconds");
  cli.add_option("--at", shot.at, "Seconds into the run for --screenshot (0: the first frame)")
      ->needs(file)
      ->check(CLI::NonNegativeNumber);
  CLI11_PARSE(cli, argc, argv);
  return RunWith(opt, shot);
}

}  // namespace app
