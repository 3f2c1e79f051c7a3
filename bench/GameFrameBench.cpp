// One headless frame of the game scene at its busiest: the authored level with the most
// objects, every one of them on the track at once, and all 60 projectiles of the three tanks in
// flight. Goal: <= 3.3 us a frame of 1/60 s, i.e. at least 5000 times faster than real time.
// The same frame with the bot looking for buttons and tanks, drawn by the software renderer at
// the logical 720 x 1280 (goal: p50 <= 4.2 ms, p99 <= 8 ms, max <= 16.7 ms), and counted for
// allocations (goal: none).
//
// Every half second of game time the track is set up again outside the timed part: the objects
// back along their lanes with their hit points, every shot back near its tank. Play never has
// more than a handful of shots landing per second (one tank held fires five a second), so one
// shot of each tank flies at wall height into the walls and the other 57 fly over them to the
// backstop: the physics sees every projectile, and walls take hits, show labels and play their
// effects at the rate they do in play.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.hpp"
#include "bot/AutoPlayer.hpp"
#include "content/game/GameLook.hpp"
#include "content/game/GameScene.hpp"
#include "engine/DataFolder.hpp"
#include "engine/Engine.hpp"
#include "engine/KeyValueStore.hpp"
#include "engine/Resources.hpp"
#include "engine/Systems.hpp"
#include "engine/Time.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/platform/CurrentPlatform.hpp"
#include "engine/render/RenderSystem.hpp"
#include "game/gameplay/Level.hpp"
#include "game/gameplay/LevelDataBase.hpp"
#include "game/gameplay/VSLevelConstruct.hpp"
#include "game/gameplay/ZRGameManager.hpp"
#include "game/gameplay/ZRGameManagerSO.hpp"
#include "game/tanks/Tanks.hpp"
#include "game/tanks/Tower.hpp"
#include "game/tanks/VSFire.hpp"
#include "game/ui/VSGameSettings.hpp"
#include "game/ui/VSUiLoader.hpp"
#include "game/walls/Wall.hpp"
#include "platform/desktop/DesktopPlatform.hpp"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kFramesPerSetup = 30;
constexpr int kWallHeals = 1000000;    // never brought down while measured
constexpr float kOverTheWalls = 3.2f;  // above the tallest wall and every pick-up

struct BusyOptions {
  bool bot = false;       // the bot plays on top (its button search and aiming every frame)
  bool rendered = false;  // drawn by the software renderer
  bool countAllocations = false;
};

class BusyGame {
 public:
  explicit BusyGame(const BusyOptions& options = {})
      : dir_(std::filesystem::temp_directory_path() /
             ("vardo-game-bench-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir_);
    DataFolder::Set(dir_);
    Resources::Clear();
    if (!engine::platform::Installed()) engine::platform::Use(desktop::MakePlatform());
    engine_ = std::make_unique<Engine>(std::make_unique<SimulatedClock>(kFrame));
    engine_->SetHeadless(true);
    InstallSystems(*engine_, SystemsConfig{});
    // As a headless run plays: nobody hears the silent backend, so nothing is mixed.
    if (auto* audio = engine_->GetSystem<AudioSystem>()) audio->SetMixing(false);
    engine_->SetStore(KeyValueStore::Open(dir_ / "store.db"));
    content::RegisterGameTemplates();
    content::RegisterGameScene();

    // The busiest authored level is the one played.
    const auto* db = Resources::Load<vs::LevelDataBase>(vs::LevelDataBase::AssetName);
    int busiest = 0;
    for (std::size_t i = 0; db && i < db->levels.size(); ++i)
      if (db->levels[i].DistanceLevel() >
          db->levels[static_cast<std::size_t>(busiest)].DistanceLevel())
        busiest = static_cast<int>(i);
    engine_->Store()->SaveInt(vs::ZRGameManager::LevelKey, busiest);
    // A returning player: no tutorial screen holds the level still.
    engine_->Store()->SaveBool(vs::ZRGameManager::OnBoardKey, true);

    engine_->LoadFirstScene(content::kGameSceneName);
    vs::VSGameSettings::InstantiateSingleton(true);
    vs::VSLevelConstruct::InstantiateSingleton(true);
    engine_->RunFrames(2);
    vs::VSUiLoader::Initialize();
    engine_->RunFrames(2);
    manager_ = vs::ZRGameManager::Instance();
    manager_->Settings()->ButtonStartGame();
    for (int i = 0; i < 120 && manager_->CurrentGameplayState() != vs::GameplayState::Game; ++i)
      engine_->Frame();
    engine_->RunFrames(2);
    // The objects are placed by hand from here on.
    manager_->StopSpawn();
    level_ = manager_->CurrentGameLevel();
    if (options.rendered)
      if (auto* render = engine_->GetSystem<RenderSystem>())
        render->SetBackend(engine::platform::Current().display->OpenSurface());
    if (options.bot)
      if (auto* input = engine_->GetSystem<InputSystem>())
        engine_->AddSystem<bot::AutoPlayer>(*input);
    SetUp();
    engine_->RunFrames(2);
    if (options.countAllocations)
      engine_->GetFrameStats().SetAllocationCounter(&bench::AllocationCountPerFrame);
    engine_->GetFrameStats().Enable();
  }

  ~BusyGame() {
    engine_.reset();
    Resources::Clear();
    DataFolder::Reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  bool Ready() const {
    return level_ && manager_->CurrentGameplayState() == vs::GameplayState::Game;
  }
  int ObjectsInFlight() const {
    int n = 0;
    for (const auto& o : level_->LevelObjects)
      if (o.CurrentObject() && o.CurrentObject()->ActiveSelf()) ++n;
    return n;
  }
  int ShotsInFlight() const {
    int n = 0;
    for (const auto& tank : manager_->SpawnTanks())
      if (tank) n += tank->PoolFire.InUse();
    return n;
  }

  // Every object on its lane between z = 7 and the portals, every shot just off its tank.
  void SetUp() {
    const int count = level_->DistanceLevel();
    for (int i = 0; i < count; ++i) {
      vs::LevelObject& o = level_->LevelObjects[static_cast<std::size_t>(i)];
      SceneObject* instance = o.CurrentObject();
      if (!instance) continue;
      instance->SetActive(true);
      const float z = 7.0f + (content::game::kPortalZ - 7.0f) * static_cast<float>(i) /
                                 static_cast<float>(count);
      instance->GetTransform().SetPositionAndRotation({content::game::kLaneX[o.IdRoad], 0, z},
                                                      Quat::Euler(0, 180, 0));
      if (auto* wall = instance->GetComponent<vs::Wall>()) {
        wall->Init();
        wall->GetTransform().SetLocalScale({1, 1, 1});
        wall->SetHeals(kWallHeals);
        wall->SetColor(o.colorRoad);
      }
    }
    int lane = 0;
    for (const auto& tank : manager_->SpawnTanks()) {
      if (!tank) continue;
      const auto color = tank->targetTower ? tank->targetTower->color : vs::VSColor::Blue;
      int k = 0;
      for (auto& entry : tank->PoolFire.entries) {
        SceneObject& shot = *entry.Objects;
        shot.GetTransform().SetRotation(Quat::Identity());
        const float height = k == 0 ? 1.0f : kOverTheWalls;
        entry.SetPositions(
            {content::game::kLaneX[lane], height, 1.5f + 1.0f * static_cast<float>(k++)});
        if (auto* fire = shot.GetComponent<vs::VSFire>()) {
          fire->Init(color);
          fire->damage = 1;
        }
      }
      ++lane;
    }
  }

  Engine& Get() { return *engine_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<Engine> engine_;
  vs::ZRGameManager* manager_ = nullptr;
  vs::Level* level_ = nullptr;
};

// Frames of the busy level, each timed on its own; the track is set up again outside the timing.
void RunBusyFrames(benchmark::State& state, const BusyOptions& options) {
  BusyGame game(options);
  if (!game.Ready()) {
    state.SkipWithError("the game did not reach a level in play");
    return;
  }
  state.counters["objects"] = game.ObjectsInFlight();
  state.counters["shots"] = game.ShotsInFlight();
  int frame = 0;
  double seconds = 0;
  for (auto _ : state) {
    if (++frame % kFramesPerSetup == 0) game.SetUp();
    const auto start = std::chrono::steady_clock::now();
    game.Get().Frame();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    seconds += took.count();
  }
  // Game time simulated per second of this computer's time.
  state.counters["x_realtime"] =
      seconds > 0 ? static_cast<double>(state.iterations()) * kFrame / seconds : 0.0;
  const auto stats = game.Get().GetFrameStats().Summarise();
  if (options.rendered) {
    state.counters["p50_ms"] = stats.p50Ms;
    state.counters["p99_ms"] = stats.p99Ms;
    state.counters["max_ms"] = stats.maxMs;
  }
  if (stats.allocationsCounted) {
    state.counters["allocs_mean"] = stats.allocationsMean;
    state.counters["allocs_p99"] = stats.allocationsP99;
    state.counters["allocs_max"] = stats.allocationsMax;
    std::cerr << bench::AllocationTraceReport();
  }
}

// Counted as well: reading the count twice a frame costs nothing next to the frame.
void BM_GameFrameBusiestLevel(benchmark::State& state) {
  RunBusyFrames(state, {.countAllocations = true});
}
void BM_GameFrameBusiestLevelWithBot(benchmark::State& state) {
  RunBusyFrames(state, {.bot = true});
}
void BM_GameFrameBusiestLevelRendered(benchmark::State& state) {
  RunBusyFrames(state, {.rendered = true});
}
// Counted, not timed: the allocations each steady frame makes, with the bot playing and without.
void BM_AllocationsPerSteadyFrame(benchmark::State& state) {
  RunBusyFrames(state, {.bot = state.range(0) != 0, .countAllocations = true});
}

}  // namespace

BENCHMARK(BM_GameFrameBusiestLevel)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_GameFrameBusiestLevelWithBot)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);
BENCHMARK(BM_GameFrameBusiestLevelRendered)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1200);
BENCHMARK(BM_AllocationsPerSteadyFrame)
    ->ArgName("bot")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000);
