#include "app/App.hpp"

#include <CLI/CLI.hpp>
#include <iostream>
#include <optional>
#include <stdexcept>

#include "app/CompositionRoot.hpp"
#include "bot/AutoPlayer.hpp"
#include "bot/InputRecorder.hpp"
#include "bot/InputRecording.hpp"
#include "bot/InputReplayer.hpp"
#include "bot/LevelResults.hpp"
#include "bot/RecordingClock.hpp"
#include "bot/ReplayClock.hpp"
#include "bot/ThrowawayDataFolder.hpp"
#include "engine/DataFolder.hpp"
#include "engine/Engine.hpp"
#include "engine/KeyValueStore.hpp"
#include "engine/Log.hpp"
#include "engine/Random.hpp"
#include "engine/Startup.hpp"
#include "engine/Systems.hpp"
#include "engine/Time.hpp"
#include "engine/input/InputSystem.hpp"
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

// Writes the level results as JSON; false (and an error line) when the file cannot be written.
bool WriteSummary(const std::string& file, const std::vector<bot::LevelResult>& results) {
  std::ofstream out(file, std::ios::out | std::ios::trunc);
  if (out) out << bot::SummaryJson(results).dump() << '\n';
  if (!out) {
    engine::Log::Error("Summary " + file + ": the file cannot be written");
    return false;
  }
  return true;
}

int RunWith(const Options& opt, const ScreenshotRequest& shot) {
  engine::Log::SetVerbose(opt.verbose);

  // A replay that does not parse never starts.
  std::optional<bot::InputRecording> replay;
  if (!opt.replay.empty()) {
    try {
      replay = bot::InputRecording::Load(opt.replay);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Replay ") + e.what() + "; the replay does not start");
      return 2;
    }
  }
  const std::uint64_t seed = replay ? replay->seed : opt.seed;
  engine::Random::Seed(seed);

  // The bot and replays never touch the player's own progress: without --data-dir they run on
  // a folder of their own, removed at the end (declared before the engine, so it outlives the
  // store).
  std::unique_ptr<bot::ThrowawayDataFolder> throwaway;
  if (!opt.dataDir.empty())
    engine::DataFolder::Set(opt.dataDir);
  else if (opt.autoplay || replay || !opt.record.empty())
    throwaway = std::make_unique<bot::ThrowawayDataFolder>();
  if (replay && !replay->freshData)
    engine::Log::Warning("Replay " + opt.replay +
                         ": recorded on a player's data folder; this replay starts from an empty "
                         "one and may differ");

  std::unique_ptr<engine::Clock> clock;
  if (replay)
    clock =
        std::make_unique<bot::ReplayClock>(replay->clockStart, replay->frameLength, replay->clock);
  else if (opt.headless)
    clock = std::make_unique<engine::SimulatedClock>();
  else
    clock = std::make_unique<engine::RealClock>();
  bot::RecordingClock* recordingClock = nullptr;
  if (!opt.record.empty()) {
    auto wrapped = std::make_unique<bot::RecordingClock>(std::move(clock));
    recordingClock = wrapped.get();
    clock = std::move(wrapped);
  }
  engine::Engine eng(std::move(clock));
  eng.SetHeadless(opt.headless);
  engine::SystemsConfig systems;
  systems.headless = opt.headless;
  systems.window = !opt.headless;
  engine::InstallSystems(eng, systems);
  eng.SetStore(engine::KeyValueStore::Open(engine::DataFolder::Get() / "store.db"));

  auto& results = eng.AddSystem<bot::LevelResults>(opt.levels, opt.headless);
  auto* input = eng.GetSystem<engine::InputSystem>();
  bot::InputRecorder* recorder = nullptr;
  if (input) {
    if (replay)
      eng.AddSystem<bot::InputReplayer>(std::move(*replay), *input);
    else if (opt.autoplay)
      eng.AddSystem<bot::AutoPlayer>(*input);
    if (recordingClock) {
      bot::InputRecording header;
      header.seed = seed;
      header.freshData = throwaway != nullptr;
      recorder = &eng.AddSystem<bot::InputRecorder>();
      if (!recorder->Open(opt.record, header, *recordingClock, *input)) return 1;
    }
  } else if (opt.autoplay || !opt.replay.empty() || !opt.record.empty()) {
    engine::Log::Error(
        "--autoplay, --record and --replay need the input system, and there is none");
    return 1;
  }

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
  if (recorder) recorder->Finish();
  if (opt.headless) std::cout << bot::SummaryLine(results.Results()) << std::endl;
  if (!opt.summaryJson.empty()) WriteSummary(opt.summaryJson, results.Results());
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
  cli.add_flag("--autoplay", opt.autoplay,
               "Let the bot play (on a data folder of its own without --data-dir)");
  cli.add_option("--levels", opt.levels, "End the run once this many levels have a result")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--summary-json", opt.summaryJson,
                 "Write the level results to this JSON file at the end");
  cli.add_option("--record", opt.record, "Write the run's pointer and key events to this file");
  cli.add_option("--replay", opt.replay, "Play a recorded run back on the simulated clock");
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
