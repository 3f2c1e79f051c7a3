// Loading one music piece's samples: what the player pays on the main thread when it moves on
// to the next piece. A piece is composed once per run (the first iteration) and copied after.
#include <benchmark/benchmark.h>

#include "content/game/GameMusic.hpp"

namespace {

void BM_LoadMusicPiece(benchmark::State& state) {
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
BENCHMARK(BM_LoadMusicPiece)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
