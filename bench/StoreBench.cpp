// Key/value store latency. Every save waits for the disk (WAL, synchronous=FULL), so the save
// figures are mostly the folder's fsync time: run with TMPDIR on the disk you care about.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/KeyValueStore.hpp"

namespace {
namespace fs = std::filesystem;

class ScratchStore {
 public:
  ScratchStore() {
    std::string pattern = (fs::temp_directory_path() / "vardo-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) dir_ = pattern;
    store_ = engine::KeyValueStore::Open(dir_ / "store.db");
  }
  ~ScratchStore() {
    store_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  engine::KeyValueStore& operator*() { return *store_; }

 private:
  fs::path dir_;
  std::unique_ptr<engine::KeyValueStore> store_;
};

std::vector<std::string> Keys(int count) {
  std::vector<std::string> keys;
  keys.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) keys.push_back("VS_Level_Upgrade" + std::to_string(i));
  return keys;
}

void BM_SaveIntOneKey(benchmark::State& state) {
  ScratchStore store;
  int value = 0;
  for (auto _ : state) (*store).SaveInt("VS_Coins", ++value);
}
BENCHMARK(BM_SaveIntOneKey)->Unit(benchmark::kMicrosecond);

// What every level result costs: coins and level in one batch (one commit, one sync).
void BM_SaveCoinsAndLevelInOneBatch(benchmark::State& state) {
  ScratchStore store;
  int value = 0;
  for (auto _ : state) {
    engine::KeyValueStore::Batch batch(*store);
    (*store).SaveInt("VS_Coins", ++value);
    (*store).SaveInt("VS_Level", value);
    benchmark::DoNotOptimize(batch.Commit());
  }
}
BENCHMARK(BM_SaveCoinsAndLevelInOneBatch)->Unit(benchmark::kMicrosecond);

// A level result saved as the game saves it, timed as the main thread sees it: from the first
// save to the commit returning (goal: no frame waits on the disk). Reports the worst wait too.
void BM_SaveLatencyMainThread(benchmark::State& state) {
  ScratchStore store;
  int value = 0;
  double worst = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    {
      engine::KeyValueStore::Batch batch(*store);
      (*store).SaveInt("VS_Coins", ++value);
      (*store).SaveInt("VS_Level", value);
      benchmark::DoNotOptimize(batch.Commit());
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    worst = std::max(worst, took.count());
  }
  state.counters["max_us"] = worst * 1e6;
}
BENCHMARK(BM_SaveLatencyMainThread)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SaveIntRotatingKeys(benchmark::State& state) {
  ScratchStore store;
  auto keys = Keys(static_cast<int>(state.range(0)));
  std::size_t next = 0;
  int value = 0;
  for (auto _ : state) {
    (*store).SaveInt(keys[next], ++value);
    next = (next + 1) % keys.size();
  }
}
BENCHMARK(BM_SaveIntRotatingKeys)->Arg(64)->Arg(1024)->Unit(benchmark::kMicrosecond);

void BM_LoadInt(benchmark::State& state) {
  ScratchStore store;
  auto keys = Keys(static_cast<int>(state.range(0)));
  for (std::size_t i = 0; i < keys.size(); ++i) (*store).SaveInt(keys[i], static_cast<int>(i));
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize((*store).LoadInt(keys[next], -1));
    next = (next + 1) % keys.size();
  }
}
BENCHMARK(BM_LoadInt)->Arg(64)->Arg(1024);

void BM_LoadStringMissingKey(benchmark::State& state) {
  ScratchStore store;
  for (auto _ : state) benchmark::DoNotOptimize((*store).LoadString("LinkDiscord", "none"));
}
BENCHMARK(BM_LoadStringMissingKey);

}  // namespace
