#include "app/App.hpp"

#include <CLI/CLI.hpp>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <utility>

#include "app/CompositionRoot.hpp"
#include "app/PurchaseDriver.hpp"
#include "bot/AutoPlayer.hpp"
#include "bot/InputRecorder.hpp"
#include "bot/InputRecording.hpp"
#include "bot/InputReplayer.hpp"
#include "bot/LevelResults.hpp"
#include "bot/RecordingClock.hpp"
#include "bot/ReplayClock.hpp"
#include "bot/ThrowawayDataFolder.hpp"
#include "content/game/Texts.hpp"
#include "engine/Application.hpp"
#include "engine/AssetFolder.hpp"
#include "engine/AtomicFile.hpp"
#include "engine/DataFolder.hpp"
#include "engine/Engine.hpp"
#include "engine/KeyValueStore.hpp"
#include "engine/Log.hpp"
#include "engine/Random.hpp"
#include "engine/Resources.hpp"
#include "engine/Startup.hpp"
#include "engine/Systems.hpp"
#include "engine/Time.hpp"
#include "engine/WallClock.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/platform/CurrentPlatform.hpp"
#include "engine/platform/StoreStorage.hpp"
#include "engine/render/RenderSystem.hpp"
#include "game/gameplay/VSDeveloperKeys.hpp"
#include "services/analytics/AnalyticsServices.hpp"
#include "settings/TovuGameSettingsSo.hpp"
#include "util/TovuFps.hpp"
#include "util/TovuResourcesPerformanceLogger.hpp"

namespace app {

namespace {

// --screenshot FILE --at SECONDS
struct ScreenshotRequest {
  std::string file;
  double at = 0;
  bool Wanted() const { return !file.empty(); }
};

// A start always opens the first scene, from which the splash brings the systems up. --scene
// names the scene the splash opens after it in place of the game's own, so that scene is the
// only one on screen (opened directly over the first scene, the splash would open the game too).
bool ChooseSceneAfterSplash(const Options& opt) {
  if (opt.scene.empty() || opt.scene == FirstSceneName()) return true;
  auto* so = engine::Resources::Load<tovu::TovuGameSettingsSo>(tovu::TovuGameSettingsSo::AssetName);
  if (!so) {
    engine::Log::Error("--scene " + opt.scene + ": there are no game settings to open it from");
    return false;
  }
  so->sceneAfterSplashName = opt.scene;
  return true;
}

// Writes the level results as JSON; false (and an error line) when the file cannot be written.
bool WriteSummary(const std::string& file, const std::vector<bot::LevelResult>& results) {
  if (auto error = engine::WriteFileAtomically(file, bot::SummaryJson(results).dump() + '\n')) {
    engine::Log::Error("Summary " + file + ": the file cannot be written: " + *error);
    return false;
  }
  return true;
}

// The analytics outboxes (GameAnalytics, then Adjust), one event per line, oldest first.
bool WriteAnalyticsExport(const std::string& file) {
  std::string lines;
  for (auto* outbox : {services::AnalyticsServices::GameAnalyticsOutbox(),
                       services::AnalyticsServices::AdjustOutbox()})
    if (outbox)
      for (const std::string& line : outbox->Pending()) lines += line + '\n';
  if (auto error = engine::WriteFileAtomically(file, lines)) {
    engine::Log::Error("Analytics export " + file + ": the file cannot be written: " + *error);
    return false;
  }
  return true;
}

// A replay that does not parse never starts: false (and an error line) then.
bool LoadReplay(const Options& opt, std::optional<bot::InputRecording>& replay) {
  if (!opt.replay.empty()) {
    try {
      replay = bot::InputRecording::Load(opt.replay);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Replay ") + e.what() + "; the replay does not start");
      return false;
    }
  }
  return true;
}

// The bot and replays never touch the player's own progress: without --data-dir they run on
// a folder of their own, removed at the end (the caller keeps it until after the engine, so it
// outlives the store).
std::unique_ptr<bot::ThrowawayDataFolder> ChooseDataFolder(
    const Options& opt, const std::optional<bot::InputRecording>& replay) {
  std::unique_ptr<bot::ThrowawayDataFolder> throwaway;
  if (!opt.dataDir.empty())
    engine::DataFolder::Set(opt.dataDir);
  else if ((opt.autoplay && !opt.botOnPageSave) || replay || !opt.record.empty())
    throwaway = std::make_unique<bot::ThrowawayDataFolder>();
  if (replay && !replay->freshData)
    engine::Log::Warning("Replay " + opt.replay + ": recorded on a player's data folder; " +
                         (throwaway ? std::string("this replay starts from an empty one")
                                    : "this replay starts from " + opt.dataDir + " as it is now") +
                         " and may differ");
  return throwaway;
}

// A replay runs on its recorded clock, a headless run (or a page's bot) on the simulated one, a
// player on the real one; --record wraps whichever it is and hands the wrapper back in
// recordingClock.
std::unique_ptr<engine::Clock> MakeClock(const Options& opt,
                                         const std::optional<bot::InputRecording>& replay,
                                         bot::RecordingClock*& recordingClock) {
  std::unique_ptr<engine::Clock> clock;
  if (replay)
    clock =
        std::make_unique<bot::ReplayClock>(replay->clockStart, replay->frameLength, replay->clock);
  else if (opt.headless || opt.steadyClock)
    clock = std::make_unique<engine::SimulatedClock>();
  else
    clock = std::make_unique<engine::RealClock>();
  if (!opt.record.empty()) {
    auto wrapped = std::make_unique<bot::RecordingClock>(std::move(clock));
    recordingClock = wrapped.get();
    clock = std::move(wrapped);
  }
  return clock;
}

// One copy of the game per data folder: the store's storage, locked for the run (null where the
// platform keeps no saves), or false (after telling the player, in a message window or on
// stderr) when another copy holds it.
bool LockTheSave(const Options& opt, std::unique_ptr<engine::platform::StoreStorage>& storage) {
  const std::filesystem::path folder = engine::DataFolder::Get();
  const auto& make = engine::platform::Current().storage;
  if (!make) return true;  // nothing is kept on this platform: the store says so itself
  storage = make(folder / "store.db");
  if (storage->Lock()) return true;
  storage.reset();
  const std::string message = content::game::Tr(kAlreadyRunning);
  engine::Log::Error(std::string(kAlreadyRunning) + " (the data folder " + folder.string() +
                     "); this copy exits");
  std::string problem;
  if (!opt.headless && !engine::platform::Shell().ShowMessage("Vardo Siege", message, problem))
    engine::Log::Warning("The message window cannot be shown: " + problem);
  return false;
}

// The engine's systems (a window unless headless) and the store in the data folder.
void InstallEngine(engine::Engine& eng, const Options& opt,
                   std::unique_ptr<engine::platform::StoreStorage> storage) {
  eng.SetHeadless(opt.headless);
  engine::SystemsConfig systems;
  systems.headless = opt.headless;
  systems.window = !opt.headless;
  engine::InstallSystems(eng, systems);
  // Nobody hears the silent backend: sounds keep their timing without being made or mixed.
  if (auto* audio = eng.GetSystem<engine::AudioSystem>(); audio && audio->BackendName() == "silent")
    audio->SetMixing(false);
  eng.SetStore(storage ? engine::KeyValueStore::Open(std::move(storage))
                       : engine::KeyValueStore::Open(engine::DataFolder::Get() / "store.db"));
}

// ---- the window's size and place, kept across runs ----------------------------------------

constexpr const char* kWindowKeys[] = {"VS_WindowX", "VS_WindowY", "VS_WindowWidth",
                                       "VS_WindowHeight"};

engine::Window* DesktopWindow(engine::Engine& eng) {
  auto* render = eng.GetSystem<engine::RenderSystem>();
  return render ? render->Backend().GetWindow() : nullptr;
}

// Puts the window where the last run left it, if that place is still on a display.
void RestoreWindowPlace(engine::Engine& eng) {
  engine::Window* window = DesktopWindow(eng);
  engine::KeyValueStore* store = eng.Store();
  if (!window || !store || !store->HasKey(kWindowKeys[2])) return;
  const int x = store->LoadInt(kWindowKeys[0], 0), y = store->LoadInt(kWindowKeys[1], 0);
  const int w = store->LoadInt(kWindowKeys[2], 0), h = store->LoadInt(kWindowKeys[3], 0);
  if (w < 180 || h < 320 || w > 16384 || h > 16384) {
    engine::Log::Warning("Window: the stored size " + std::to_string(w) + "x" + std::to_string(h) +
                         " is out of range; the window keeps its default");
    return;
  }
  window->SetSize(w, h);
  // Only a place whose middle lies on some display: a monitor unplugged since is no place.
  if (window->OnADisplay(x + w / 2, y + h / 2)) window->SetPosition(x, y);
}

// Keeps the window's size and place for the next run; a fullscreen window keeps the last
// windowed ones.
void SaveWindowPlace(engine::Engine& eng) {
  engine::Window* window = DesktopWindow(eng);
  engine::KeyValueStore* store = eng.Store();
  if (!window || !store || window->Fullscreen()) return;
  // The frame's place, so the window does not creep down by its title bar every run.
  const engine::WindowPlace place = window->Place();
  engine::KeyValueStore::Batch batch(store);
  store->SaveInt(kWindowKeys[0], place.x);
  store->SaveInt(kWindowKeys[1], place.y);
  store->SaveInt(kWindowKeys[2], place.width);
  store->SaveInt(kWindowKeys[3], place.height);
  batch.Commit();
}

// The replay or the bot drives the pointer; false (and an error line) when a driver or a
// recording is asked for and there is no input system.
bool AddInputDriver(engine::Engine& eng, const Options& opt,
                    std::optional<bot::InputRecording>& replay) {
  auto* input = eng.GetSystem<engine::InputSystem>();
  if (input) {
    if (replay)
      eng.AddSystem<bot::InputReplayer>(std::move(*replay), *input);
    else if (opt.autoplay)
      eng.AddSystem<bot::AutoPlayer>(*input).SetBuysUpgrades(!opt.botKeepsCoins);
  } else if (opt.autoplay || !opt.replay.empty() || !opt.record.empty()) {
    engine::Log::Error(
        "--autoplay, --record and --replay need the input system, and there is none");
    return false;
  }
  return true;
}

// With --record, the recorder writing the run to its file (handed back in recorder); false when
// the file cannot be opened.
bool StartRecording(engine::Engine& eng, const Options& opt, const bot::InputRecording& header,
                    bot::RecordingClock* recordingClock, bot::InputRecorder*& recorder) {
  auto* input = eng.GetSystem<engine::InputSystem>();
  if (!input || !recordingClock) return true;
  recorder = &eng.AddSystem<bot::InputRecorder>();
  return recorder->Open(opt.record, header, *recordingClock, *input);
}

void ScheduleScreenshot(engine::RenderSystem* render, const ScreenshotRequest& shot) {
  if (shot.Wanted() && render) {
    // Headless runs draw nothing; a screenshot needs pixels, so draw into an offscreen surface.
    if (!render->Draws() && engine::platform::Current().display)
      render->SetBackend(engine::platform::Current().display->OpenSurface());
    render->ScheduleScreenshot(shot.file, shot.at);
  } else if (shot.Wanted()) {
    engine::Log::Error("Screenshot " + shot.file + ": there is no renderer");
  }
}

// Points the run at its asset folder (--assets, VARDO_ASSETS, beside the executable, the
// installed layout); false, after one error naming every place looked, when there is none.
bool UseAssetFolder(const Options& opt) {
  std::string error;
  std::optional<std::filesystem::path> folder =
      engine::AssetFolder::Locate(engine::AssetFolder::Candidates(opt.assets), error);
  if (!folder) {
    engine::Log::Error(error);
    return false;
  }
  engine::AssetFolder::Use(*folder);
  engine::Log::Info("Assets: " + folder->string());
  return true;
}
engine::FrameStats::Summary gLastRunFrameStats;
engine::FrameStats::AllocationCounter gRunAllocationCounter = nullptr;

// One run from its start to its end, a frame at a time: a desktop loops over Frame() itself, a
// browser calls it from the page's animation frames (main_web.cpp).
class SteppedRun final : public RunInSteps {
 public:
  SteppedRun(const Options& opt, const ScreenshotRequest& shot) : opt_(opt), shot_(shot) {}

  // Everything up to the first frame; an exit code when the run cannot start.
  std::optional<int> Start() {
    UsePlatform();
    engine::Log::SetVerbose(opt_.verbose);
    if (!UseAssetFolder(opt_)) return 2;

    std::optional<bot::InputRecording> replay;
    if (!LoadReplay(opt_, replay)) return 2;
    const std::uint64_t seed = replay ? replay->seed : opt_.seed;
    engine::Random::Seed(seed);

    // Made before the engine, so it outlives the store.
    throwaway_ = ChooseDataFolder(opt_, replay);
    std::unique_ptr<engine::platform::StoreStorage> storage;
    if (!LockTheSave(opt_, storage)) return kExitAlreadyRunning;

    bot::RecordingClock* recordingClock = nullptr;
    eng_ = std::make_unique<engine::Engine>(MakeClock(opt_, replay, recordingClock));
    engine::Engine& eng = *eng_;
    InstallEngine(eng, opt_, std::move(storage));
    engine::WallClock::SetOffset(std::chrono::seconds(std::llround(opt_.clockOffsetHours * 3600)));
    if (opt_.dev) vs::VSDeveloperKeys::SetEnabled(true);
    RestoreWindowPlace(eng);

    if (opt_.frameStats) {
      eng.GetFrameStats().SetAllocationCounter(gRunAllocationCounter);
      eng.GetFrameStats().Enable();
    }
    results_ =
        &eng.AddSystem<bot::LevelResults>(opt_.levels, opt_.headless || opt_.summaryOnConsole);
    eng.AddSystem<tovu::TovuFpsHotkey>();
    if (opt_.resourceTimings) tovu::TovuResourcesPerformanceLogger::Install();
    if (!AddInputDriver(eng, opt_, replay)) return 1;
    if (!opt_.buy.empty()) eng.AddSystem<PurchaseDriver>(opt_.buy);
    bot::InputRecording header;
    header.seed = seed;
    header.freshData = throwaway_ != nullptr;
    if (!StartRecording(eng, opt_, header, recordingClock, recorder_)) return 1;

    render_ = eng.GetSystem<engine::RenderSystem>();
    ScheduleScreenshot(render_, shot_);

    engine::Startup startup;
    Compose(startup, opt_);
    if (!ChooseSceneAfterSplash(opt_)) return 1;
    startup.Boot(eng, FirstSceneName());
    return std::nullopt;
  }

  // One frame; false once the run is over (quit, the frames or seconds asked for, the screenshot
  // taken, or the bot's levels played).
  bool Frame() override {
    engine::Engine& eng = *eng_;
    if (eng.QuitRequested()) return false;
    if (opt_.frames >= 0) {
      if (framesRun_ >= opt_.frames) return false;
      ++framesRun_;
      eng.Frame();
      return framesRun_ < opt_.frames;
    }
    if (opt_.seconds >= 0) {
      if (!secondsEnd_) secondsEnd_ = eng.GetClock().Now() + opt_.seconds - 1e-9;
      if (eng.GetClock().Now() >= *secondsEnd_) return false;
      eng.Frame();
      return !eng.QuitRequested() && eng.GetClock().Now() < *secondsEnd_;
    }
    if (shot_.Wanted() && render_ && !render_->ScreenshotPending()) return false;
    eng.Frame();
    return !eng.QuitRequested() && !(shot_.Wanted() && render_ && !render_->ScreenshotPending());
  }

  // What follows the last frame; the run's exit code.
  int Finish() override {
    engine::Engine& eng = *eng_;
    if (render_ && render_->ScreenshotPending())
      engine::Log::Error("Screenshot " + shot_.file + " was not written: the run ended at " +
                         std::to_string(engine::Time::UnscaledTime()) + " s, before --at " +
                         std::to_string(shot_.at));
    SaveWindowPlace(eng);
    eng.NotifyQuit();
    if (recorder_) recorder_->Finish();
    // The summary tells how the bot or a replay played; a plain headless run played nothing. A
    // page has no terminal: there the bot's line goes to the console whether it draws or not.
    if ((opt_.headless || opt_.summaryOnConsole) && (opt_.autoplay || !opt_.replay.empty()))
      std::cout << bot::SummaryLine(results_->Results()) << std::endl;
    if (!opt_.summaryJson.empty()) WriteSummary(opt_.summaryJson, results_->Results());
    if (!opt_.analyticsExport.empty()) WriteAnalyticsExport(opt_.analyticsExport);
    if (opt_.resourceTimings) tovu::TovuResourcesPerformanceLogger::Uninstall();
    if (opt_.dumpScene) std::cout << eng.DumpScenes();
    if (opt_.frameStats) {
      gLastRunFrameStats = eng.GetFrameStats().Summarise();
      std::cout << engine::FrameStats::Format(gLastRunFrameStats) << std::endl;
    }
    const int code = engine::Log::ErrorCount() > 0 && opt_.headless ? 1 : 0;
    eng_.reset();
    throwaway_.reset();
    return code;
  }

 private:
  Options opt_;
  ScreenshotRequest shot_;
  std::unique_ptr<bot::ThrowawayDataFolder> throwaway_;
  std::unique_ptr<engine::Engine> eng_;  // after the folder: gone before it
  bot::LevelResults* results_ = nullptr;
  bot::InputRecorder* recorder_ = nullptr;
  engine::RenderSystem* render_ = nullptr;
  int framesRun_ = 0;
  std::optional<double> secondsEnd_;  // --seconds: the clock's time the run ends at
};

int RunWith(const Options& opt, const ScreenshotRequest& shot) {
  SteppedRun run(opt, shot);
  if (auto code = run.Start()) return *code;
  while (run.Frame()) {
  }
  return run.Finish();
}

}  // namespace

int Run(const Options& opt) { return RunWith(opt, {}); }

engine::FrameStats::Summary LastRunFrameStats() { return gLastRunFrameStats; }
void SetRunAllocationCounter(engine::FrameStats::AllocationCounter counter) {
  gRunAllocationCounter = counter;
}

namespace {

// The command line into opt and shot; an exit code when the run ends here (--help, --version,
// a bad argument), after CLI11 said why.
std::optional<int> ParseCommandLine(int argc, char** argv, Options& opt, ScreenshotRequest& shot) {
  CLI::App cli{"Vardo Siege"};
  cli.footer(
      "Exit codes: 0 done; 1 an error (a headless run ends with 1 after any error line); 2 no "
      "assets or a replay that does not parse; " +
      std::to_string(kExitAlreadyRunning) +
      " another copy of the game is already running on this data folder.");
  cli.set_version_flag("--version", "Vardo Siege " + engine::Application::Version(),
                       "Print the version and exit");
  cli.add_flag("--headless", opt.headless, "Run without a window on the simulated clock");
  cli.add_option("--frames", opt.frames, "Run this many frames, then exit");
  cli.add_option("--seconds", opt.seconds, "Run this many seconds, then exit");
  cli.add_option("--seed", opt.seed, "Seed of the random generator");
  cli.add_option("--data-dir", opt.dataDir, "Folder for the player's data");
  cli.add_flag("--verbose", opt.verbose, "Print the system's information and warning lines");
  cli.add_flag("--dump-scene", opt.dumpScene, "Print the tree of open scenes after the run");
  cli.add_option("--scene", opt.scene,
                 "Open this registered scene after the splash, in place of the game (demo)");
  cli.add_option("--remote-config", opt.remoteConfig,
                 "Fetch the remote configuration from this http or https address");
  cli.add_flag("--autoplay", opt.autoplay,
               "Let the bot play (on a data folder of its own without --data-dir)");
  cli.add_flag("--bot-keeps-coins", opt.botKeepsCoins,
               "The bot buys no upgrades (for runs that count every coin paid)");
  cli.add_option("--levels", opt.levels, "End the run once this many levels have a result")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--summary-json", opt.summaryJson,
                 "Write the level results to this JSON file at the end");
  cli.add_flag("--resource-timings", opt.resourceTimings,
               "Write how long each resource load takes to the information log");
  cli.add_option("--analytics-export", opt.analyticsExport,
                 "Write the analytics events kept in the outbox to this file, one JSON per line");
  cli.add_option("--record", opt.record, "Write the run's pointer and key events to this file");
  cli.add_option("--replay", opt.replay, "Play a recorded run back on the simulated clock");
  cli.add_option("--assets", opt.assets,
                 "Folder holding the game's resources/ (default: found beside the executable "
                 "or installed; also the VARDO_ASSETS variable)");
  cli.add_option("--clock-offset", opt.clockOffsetHours,
                 "Hours added to the calendar time (24: tomorrow's daily reward)")
      ->check(CLI::Range(-24.0 * 365 * 100, 24.0 * 365 * 100));
  cli.add_flag("--dev", opt.dev, "Let the developer keys work (A: coins, S: the boss fight)");
  cli.add_option("--buy", opt.buy,
                 "Buy this product once the shop can sell it, answering BUY in the store's "
                 "dialog (the purchase soak)");
  cli.add_flag("--frame-stats", opt.frameStats,
               "Print frame-time statistics and the peak memory at exit");
  auto* file =
      cli.add_option("--screenshot", shot.file, "Write a PNG of the frame drawn at --at seconds");
  cli.add_option("--at", shot.at, "Seconds into the run for --screenshot (0: the first frame)")
      ->needs(file)
      ->check(CLI::NonNegativeNumber);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }
  return std::nullopt;
}

}  // namespace

int Main(int argc, char** argv) {
  Options opt;
  ScreenshotRequest shot;
  if (auto code = ParseCommandLine(argc, argv, opt, shot)) return *code;
  return RunWith(opt, shot);
}

std::unique_ptr<RunInSteps> StartInPage(int argc, char** argv, int& exitCode) {
  Options opt;
  ScreenshotRequest shot;
  if (auto code = ParseCommandLine(argc, argv, opt, shot)) {
    exitCode = *code;
    return nullptr;
  }
  opt.summaryOnConsole = true;  // a page's console is its only terminal
  // A page has no folder to throw away: the bot plays on a save of its own in the browser's
  // profile (the page keeps it apart from the player's), so its next visit goes on from it.
  opt.botOnPageSave = true;
  // A page's frames come as fast as its machine draws them: a slow phone (or a test machine's
  // software GPU) would make the bot react late, lose levels and never repeat a run.
  opt.steadyClock = opt.autoplay;
  auto run = std::make_unique<SteppedRun>(opt, shot);
  if (auto code = run->Start()) {
    exitCode = *code;
    return nullptr;
  }
  return run;
}

}  // namespace app
