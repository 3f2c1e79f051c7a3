// One physics step with 200 moving trigger colliders, laid out like a level: 100 walls coming
// down three lanes and 100 shots flying up them, every one moved by its transform between steps
// (as the game moves them) and every contact delivered to a component. Goal: <= 50 us a step.
// BM_MoveOnly is the moving alone, so the step's own cost is the difference.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Engine.hpp"
#include "engine/SceneObject.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/physics/SphereCollider.hpp"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;

struct HitCounter : Component {
  int hits = 0;
  void OnTriggerEnter(Collider&) override { ++hits; }
};

struct Moving {
  Transform* transform;
  float speed;  // along z; turns round at the ends of the track
};

class Track {
 public:
  Track() : engine_(std::make_unique<SimulatedClock>(kStep)) {
    physics_ = &engine_.AddSystem<PhysicsSystem>();
    Engine::RegisterScene("PhysicsBench", [](Scene&) {});
    engine_.LoadFirstScene("PhysicsBench");
    for (int i = 0; i < 100; ++i) {
      float lane = static_cast<float>(i % 3 - 1) * 2;
      auto& wall = CreateObject("Wall");
      wall.GetTransform().SetPosition({lane, 0.5f, 5 + static_cast<float>(i) * 0.2f});
      wall.AddComponent<BoxCollider>(Vec3{1.6f, 1, 0.2f}, Vec3{}, true);
      wall.AddComponent<HitCounter>();
      moving_.push_back({&wall.GetTransform(), -1.0f});
      auto& shot = CreateObject("Shot");
      shot.GetTransform().SetPosition({lane, 0.5f, static_cast<float>(i) * 0.27f});
      shot.AddComponent<SphereCollider>(0.15f, Vec3{}, true);
      shot.AddComponent<HitCounter>();
      moving_.push_back({&shot.GetTransform(), 12.0f});
    }
    for (int i = 0; i < 50; ++i) Step(true);  // warm the buffers up
  }

  void Move() {
    for (auto& m : moving_) {
      Vec3 p = m.transform->Position();
      p.z += m.speed * kStep;
      if (p.z > 27 || p.z < 0) m.speed = -m.speed;
      m.transform->SetPosition(p);
    }
  }
  void Step(bool physics) {
    Move();
    if (physics) physics_->FixedStep(kStep);
  }
  int Pairs() const { return physics_->TouchingPairCount(); }

 private:
  Engine engine_;
  PhysicsSystem* physics_ = nullptr;
  std::vector<Moving> moving_;
};

void BM_PhysicsStep200MovingTriggers(benchmark::State& state) {
  Track track;
  long pairs = 0;
  for (auto _ : state) {
    track.Step(true);
    pairs += track.Pairs();
  }
  state.counters["touching"] =
      benchmark::Counter(static_cast<double>(pairs) / static_cast<double>(state.iterations()));
}

void BM_MoveOnly(benchmark::State& state) {
  Track track;
  for (auto _ : state) track.Step(false);
}

}  // namespace

BENCHMARK(BM_PhysicsStep200MovingTriggers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveOnly)->Unit(benchmark::kMicrosecond);
