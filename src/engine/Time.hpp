#pragma once
// Frame times. A Clock gives real seconds; the real one for players, a simulated one (fixed
// frame length) for tests, benchmarks and headless runs, so every run is repeatable.
#include <chrono>
#include <cstdint>

namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since the clock was made. A simulated clock moves only when told.
  virtual double Now() = 0;
  // Called once per frame before Now(); the simulated clock advances one frame here.
  virtual void Tick() {}
  virtual bool Simulated() const { return false; }
};

class RealClock : public Clock {
 public:
  RealClock() : start_(std::chrono::steady_clock::now()) {}
  double Now() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

class SimulatedClock : public Clock {
 public:
  explicit SimulatedClock(double frameLength = 1.0 / 60.0) : frameLength_(frameLength) {}
  double Now() override { return now_; }
  void Tick() override { now_ += frameLength_; }
  bool Simulated() const override { return true; }
  void Advance(double seconds) { now_ += seconds; }
  double FrameLength() const { return frameLength_; }

 private:
  double frameLength_;
  double now_ = 0;
};

// The current engine's frame times, read by everything through the static accessors.
class Time {
 public:
  static float DeltaTime();  // scaled; the fixed step inside FixedUpdate
  static float UnscaledDeltaTime();
  static float SmoothDeltaTime();
  static float FixedDeltaTime();
  static void SetFixedDeltaTime(float s);
  static float TimeScale();
  static void SetTimeScale(float s);
  static std::int64_t FrameCount();
  static double RealtimeSinceStartup();
  static double GameTime();  // scaled seconds since start-up
  static double UnscaledTime();
  static bool InFixedStep();

  struct State {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float smoothDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    std::int64_t frameCount = 0;
    double realtimeSinceStartup = 0;
    double gameTime = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    double fixedAccumulator = 0;
    bool inFixedStep = false;
  };
  static State& Current();
};

}  // namespace engine
