#include "support/TestWorld.hpp"

#include <unistd.h>

#include <atomic>
#include <random>

#include "engine/Systems.hpp"

namespace testing_support {

std::filesystem::path MakeTempDir(const std::string& prefix) {
  static std::atomic<int> counter{0};
  auto dir = std::filesystem::temp_directory_path() /
             (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
              std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  return dir;
}

TestWorld::TestWorld(double frameLength, std::uint64_t seed) : dataDir_(MakeTempDir()) {
  auto clock = std::make_unique<engine::SimulatedClock>(frameLength);
  // The raw pointer is taken before the move, because the engine owns the clock afterwards.
  clock_ = clock.get();
  // The desktop's text and images, and its display for a test that opens a surface; the
  // renderer itself starts on nothing (headless).
  engine_ = std::make_unique<engine::Engine>(std::move(clock));
  capture_.emplace();
  engine_->SetHeadless(true);
  engine::InstallSystems(*engine_, engine::SystemsConfig{});
  engine::DataFolder::Set(dataDir_);
  engine_->SetStore(engine::KeyValueStore::Open(dataDir_ / "store.db"));
  engine::Random::Seed(seed);
}

TestWorld::~TestWorld() {
  // The engine goes first, while its data folder still exists.
  engine_.reset();
  engine::DataFolder::Reset();
  // The error code overload reports failures here instead of throwing from a destructor.
  std::error_code ec;
  std::filesystem::remove_all(dataDir_, ec);
}

engine::Scene& TestWorld::OpenEmptyScene(const std::string& name) {
  if (!engine::Engine::SceneRegistered(name))
    engine::Engine::RegisterScene(name, [](engine::Scene&) {});
  return engine_->LoadFirstScene(name);
}

}  // namespace testing_support
