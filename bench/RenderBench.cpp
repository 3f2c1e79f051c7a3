// One 720 x 1280 frame through the software renderer: 500 boxes down a track and 30 labels
// (hit points on the nearest walls), as the game's camera sees them.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Engine.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Primitives.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SdlBackend.hpp"
#include "engine/ui/WorldText.hpp"

using namespace engine;

namespace {

void BuildScene(bool withTrack) {
  auto& cam = CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.GetTransform().SetPosition({0, 7.5f, -8});
  cam.GetTransform().LookAt({0, 0, 5});
  cam.AddComponent<Camera>()->fieldOfView = 55;
  CreateObject("Light").AddComponent<Light>()->GetTransform().SetRotation(Quat::Euler(50, -30, 0));

  const std::shared_ptr<Material> colours[3] = {
      std::make_shared<Material>(Color::FromRgb(0x2f7bff)),
      std::make_shared<Material>(Color::FromRgb(0xffd21f)),
      std::make_shared<Material>(Color::FromRgb(0xff3b30))};
  if (withTrack) {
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
      auto& box = CreatePrimitive(PrimitiveType::Box, "Wall", nullptr, colours[n % 3]);
      box.GetTransform().SetPosition(
          {-4.5f + static_cast<float>(col), 0.35f, 1.0f + static_cast<float>(row)});
      box.GetTransform().SetLocalScale({0.7f, 0.7f, 0.5f});
      if (col >= 3 && col <= 6 && labels < 30) {
        box.AddComponent<ui::WorldText>(std::to_string(10 + labels * 37))->offset = {0, 0.6f, 0};
        ++labels;
      }
    }
}

void RenderFrame(benchmark::State& state, bool withTrack) {
  Engine eng(std::make_unique<SimulatedClock>());
  auto& render = eng.AddSystem<RenderSystem>(SdlBackend::OpenSurface());
  Engine::RegisterScene("RenderBench", [](Scene&) {});
  eng.LoadFirstScene("RenderBench");
  BuildScene(withTrack);
  eng.RunFrames(3);  // text textures made, caches warm
  for (auto _ : state) eng.Frame();
  state.counters["triangles"] = render.LastFrame().triangles;
  state.counters["labels"] = render.LastFrame().worldTexts;
  state.counters["calls"] = render.LastFrame().geometryCalls;
}

void BM_Frame500Boxes30Labels(benchmark::State& s) { RenderFrame(s, false); }
void BM_Frame500Boxes30LabelsOnTrack(benchmark::State& s) { RenderFrame(s, true); }

}  // namespace

BENCHMARK(BM_Frame500Boxes30Labels)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Frame500Boxes30LabelsOnTrack)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
