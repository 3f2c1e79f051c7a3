// A music piece as it plays: what one stretch of it costs the device's thread to make, and
// what a playing piece holds in memory (its reader and window; the score is shared and kept
// for the run). A piece's score is written once per run, at the first iteration.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <vector>

#include "content/game/GameMusic.hpp"

namespace {

std::size_t HeapInUse() { return mallinfo2().uordblks; }

void BM_MusicStretch(benchmark::State& state) {
  const auto pieces = content::game::MakeGameMusic();
  const auto& clip = pieces.at(static_cast<std::size_t>(state.range(0)));
  clip->OpenReader();  // the score, written once a run
  const std::size_t before = HeapInUse();
  auto window = std::make_unique<engine::AudioClipWindow>(clip->OpenReader(), clip->Channels());
  const std::size_t held = HeapInUse() - before;
  const auto frames = static_cast<std::size_t>(clip->Samples());
  const std::size_t stretch = engine::AudioClipWindow::kFrames;
  std::size_t at = 0;
  for (auto _ : state) {
    // Each call reads one window further on, through the whole piece and round again.
    benchmark::DoNotOptimize(window->Frames(at, stretch));
    at += stretch;
    if (at + stretch > frames) at = 0;
  }
  state.SetLabel(clip->Name());
  state.counters["frames_per_stretch"] = static_cast<double>(stretch);
  state.counters["bytes_held"] = static_cast<double>(held);
  state.counters["seconds_of_music"] = clip->Length();
}
BENCHMARK(BM_MusicStretch)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
