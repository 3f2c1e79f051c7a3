// One 720 x 1280 frame through the software renderer: 500 boxes down a track and 30 labels
// (hit points on the nearest walls), as the game's camera sees them. The outline cases run the
// same frame with the outline pass installed: nothing outlined, as many outlined objects as a
// busy level of the game has (three tanks of six outlined parts, a dozen walls of two), and
// every box outlined as the worst case.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/platform/CurrentPlatform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Primitives.hpp"
#include "engine/render/RenderOutlineFeature.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/WorldText.hpp"
#include "platform/desktop/DesktopPlatform.hpp"

using namespace engine;

namespace {

constexpr int kGameOutlined = 3 * 6 + 12 * 2;

struct Setup {
  bool withTrack = false;
  bool outlinePass = false;
  int outlined =
      0;  // the nearest boxes first: those are the ones a level's tanks and walls stand on
};

void BuildScene(const Setup& setup) {
  auto& cam = CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.GetTransform().SetPosition({0, 7.5f, -8});
  cam.GetTransform().LookAt({0, 0, 5});
  cam.AddComponent<Camera>()->fieldOfView = 55;
  CreateObject("Light").AddComponent<Light>()->GetTransform().SetRotation(Quat::Euler(50, -30, 0));

  std::vector<std::shared_ptr<Material>> plain, edged;
  for (Color c : {Color::FromRgb(0x2f7bff), Color::FromRgb(0xffd21f), Color::FromRgb(0xff3b30)}) {
    plain.push_back(std::make_shared<Material>(c));
    edged.push_back(std::make_shared<Material>(c));
    edged.back()->outline = true;
  }
  if (setup.withTrack) {
    auto& track = CreatePrimitive(PrimitiveType::Plane, "Track", nullptr,
                                  std::make_shared<Material>(Color::Gray()));
    track.GetTransform().SetPosition({0, 0, 25});
    track.GetTransform().SetLocalScale({1, 1, 5});
    track.GetComponent<MeshRenderer>()->sortingOrder = -1;
  }
  // Ten columns, fifty rows, walls a metre apart; thirty near the middle carry their hit points.
  int n = 0, labels = 0;
  for (int row = 0; row < 50; ++row)
    for (int col = 0; col < 10; ++col, ++n) {
      const auto& m = (n < setup.outlined ? edged : plain)[static_cast<std::size_t>(n % 3)];
      auto& box = CreatePrimitive(PrimitiveType::Box, "Wall", nullptr, m);
      box.GetTransform().SetPosition(
          {-4.5f + static_cast<float>(col), 0.35f, 1.0f + static_cast<float>(row)});
      box.GetTransform().SetLocalScale({0.7f, 0.7f, 0.5f});
      if (col >= 3 && col <= 6 && labels < 30) {
        box.AddComponent<ui::WorldText>(std::to_string(10 + labels * 37))->offset = {0, 0.6f, 0};
        ++labels;
      }
    }
}

void RenderFrame(benchmark::State& state, const Setup& setup) {
  if (!engine::platform::Installed()) engine::platform::Use(desktop::MakePlatform());
  Engine eng(std::make_unique<SimulatedClock>());
  auto& render = eng.AddSystem<RenderSystem>(engine::platform::Current().display->OpenSurface());
  if (setup.outlinePass) render.AddFeature(std::make_unique<RenderOutlineFeature>());
  Engine::RegisterScene("RenderBench", [](Scene&) {});
  eng.LoadFirstScene("RenderBench");
  BuildScene(setup);
  eng.RunFrames(3);  // text textures made, caches warm
  for (auto _ : state) eng.Frame();
  state.counters["triangles"] = render.LastFrame().triangles;
  state.counters["labels"] = render.LastFrame().worldTexts;
  state.counters["calls"] = render.LastFrame().geometryCalls;
  if (setup.outlinePass) state.counters["outlined"] = setup.outlined;
}

void BM_Frame500Boxes30Labels(benchmark::State& s) { RenderFrame(s, {}); }
void BM_Frame500Boxes30LabelsOnTrack(benchmark::State& s) { RenderFrame(s, {.withTrack = true}); }
void BM_Frame500BoxesNoneOutlined(benchmark::State& s) { RenderFrame(s, {.outlinePass = true}); }
void BM_Frame500BoxesGameOutlined(benchmark::State& s) {
  RenderFrame(s, {.outlinePass = true, .outlined = kGameOutlined});
}
void BM_Frame500BoxesAllOutlined(benchmark::State& s) {
  RenderFrame(s, {.outlinePass = true, .outlined = 500});
}

}  // namespace

BENCHMARK(BM_Frame500Boxes30Labels)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Frame500Boxes30LabelsOnTrack)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Frame500BoxesNoneOutlined)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Frame500BoxesGameOutlined)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Frame500BoxesAllOutlined)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
