// The bot playing ten levels headless, start-up included, as `--autoplay --levels 10` runs:
// simulated time per second of wall time (goal: at least 3000 times real time), and the
// allocations of every frame of that run (counted by the benchmark binary's allocator; with
// VARDO_ALLOC_TRACE=1 the worst frame's call stacks go to the standard error).
#include <benchmark/benchmark.h>

#include <chrono>
#include <iostream>
#include <sstream>

#include "AllocationCounter.hpp"
#include "app/App.hpp"
#include "app/CompositionRoot.hpp"

namespace {

double RunAutoplayOnce(int levels, std::uint64_t seed, engine::FrameStats::Summary& stats) {
  app::Options opt;
  opt.headless = true;
  opt.autoplay = true;
  opt.levels = levels;
  opt.seed = seed;
  opt.frameStats = true;
  std::ostringstream quiet;  // the per-level lines and the summary
  auto* saved = std::cout.rdbuf(quiet.rdbuf());
  const auto start = std::chrono::steady_clock::now();
  app::Run(opt);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::cout.rdbuf(saved);
  stats = app::LastRunFrameStats();
  return took.count();
}

void BM_HeadlessAutoplayTenLevels(benchmark::State& state) {
  app::SetRunAllocationCounter(nullptr);
  engine::FrameStats::Summary stats;
  double wall = 0, simulated = 0;
  for (auto _ : state) {
    const double took = RunAutoplayOnce(10, 1, stats);
    state.SetIterationTime(took);
    wall += took;
    simulated += stats.simulatedSeconds;
  }
  state.counters["simulated_s"] = stats.simulatedSeconds;
  state.counters["x_realtime"] = wall > 0 ? simulated / wall : 0;
  state.counters["peak_rss_mb"] = stats.peakRssMb;
}

void BM_AllocationsAutoplayThreeLevels(benchmark::State& state) {
  app::SetRunAllocationCounter(&bench::AllocationCountPerFrame);
  engine::FrameStats::Summary stats;
  for (auto _ : state) state.SetIterationTime(RunAutoplayOnce(3, 1, stats));
  app::SetRunAllocationCounter(nullptr);
  std::cerr << bench::AllocationTraceReport();
  state.counters["frames"] = static_cast<double>(stats.frames);
  state.counters["allocs_mean"] = stats.allocationsMean;
  state.counters["allocs_p99"] = stats.allocationsP99;
  state.counters["allocs_max"] = stats.allocationsMax;
}

}  // namespace

BENCHMARK(BM_HeadlessAutoplayTenLevels)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_AllocationsAutoplayThreeLevels)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
