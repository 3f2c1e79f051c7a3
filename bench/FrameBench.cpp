// Frame-loop overhead: 10 000 components, idle (no per-frame hooks) or with a trivial Update.
#include <benchmark/benchmark.h>

#include "engine/Engine.hpp"

using namespace engine;

namespace {

// Overrides nothing, so its run is the baseline: the difference from Ticking is the cost of the
// Update calls.
struct Idle : Component {};
struct Ticking : Component {
  int n = 0;
  void Update() override { ++n; }
};

template <class T>
void FrameWith(benchmark::State& state) {
  Engine eng(std::make_unique<SimulatedClock>());
  Engine::RegisterScene("Bench", [](Scene&) {});
  eng.LoadFirstScene("Bench");
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) CreateObject("o").AddComponent<T>();
  // These frames run before the timed loop, which keeps one-off work in the first frames out of
  // the result.
  eng.RunFrames(3);
  for (auto _ : state) eng.Frame();
  // With Arg(10000), each timed frame counts as 10 000 items, whether or not the component
  // overrides Update.
  state.SetItemsProcessed(state.iterations() * count);  // items/s = component updates per second
}

void BM_FrameIdleComponents(benchmark::State& s) { FrameWith<Idle>(s); }
void BM_FrameUpdatingComponents(benchmark::State& s) { FrameWith<Ticking>(s); }

}  // namespace

BENCHMARK(BM_FrameIdleComponents)->Arg(10000);
BENCHMARK(BM_FrameUpdatingComponents)->Arg(10000);
