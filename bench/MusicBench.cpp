// Making one music piece's samples: what the player pays when it loads the next piece, and
// what every booted game pays once for its first piece.
#include <benchmark/benchmark.h>

#include "content/game/GameMusic.hpp"

namespace {

void BM_SynthesiseMusicPiece(benchmark::State& state) {
  const auto pieces = content::game::MakeGameMusic();
  const auto& clip = pieces.at(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    clip->LoadAudioData();
    benchmark::DoNotOptimize(clip->Data());
    clip->UnloadAudioData();
  }
  state.SetLabel(clip->Name());
  state.counters["seconds_of_music"] = clip->Length();
}
BENCHMARK(BM_SynthesiseMusicPiece)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
