#pragma once
// The engine for tests: simulated clock, no window, no sound, a fresh data folder and store,
// and a log capture. Step frames or seconds and look at what happened.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// The fixture hands its tests the types they drive (the includes it keeps).
#include "engine/DataFolder.hpp"  // IWYU pragma: keep
#include "engine/Engine.hpp"
#include "engine/KeyValueStore.hpp"
#include "engine/Log.hpp"
#include "engine/Random.hpp"     // IWYU pragma: keep
#include "engine/Resources.hpp"  // IWYU pragma: keep

namespace testing_support {

std::filesystem::path MakeTempDir(const std::string& prefix = "vardo-test");

class TestWorld {
 public:
  explicit TestWorld(double frameLength = 1.0 / 60.0, std::uint64_t seed = 1);
  ~TestWorld();

  engine::Engine& Engine() { return *engine_; }
  engine::KeyValueStore& Store() { return *engine_->Store(); }
  engine::Log::Capture& LogCapture() { return *capture_; }
  const std::filesystem::path& DataDir() const { return dataDir_; }
  engine::SimulatedClock& Clock() { return *clock_; }

  // An empty scene named "Test" made the active one, for tests that just need somewhere
  // to put objects.
  engine::Scene& OpenEmptyScene(const std::string& name = "Test");
  void Step(int frames = 1) { engine_->RunFrames(frames); }
  void StepSeconds(double seconds) { engine_->RunSeconds(seconds); }

 private:
  std::filesystem::path dataDir_;
  engine::SimulatedClock* clock_ = nullptr;
  std::unique_ptr<engine::Engine> engine_;
  // Opened once the engine runs, so it is that engine's and hears its teardown too.
  std::optional<engine::Log::Capture> capture_;
};

}  // namespace testing_support
