#pragma once
// Wraps the run's clock for a recording: the time is read once per frame (and once when the
// engine is made), and each reading is handed on, so the replay can give the engine exactly
// the same frame times, even from a windowed run.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Time.hpp"

namespace bot {

class RecordingClock : public engine::Clock {
 public:
  using Reading = std::function<void(std::int64_t frame, double now)>;

  explicit RecordingClock(std::unique_ptr<engine::Clock> inner)
      : inner_(std::move(inner)), now_(inner_->Now()) {}

  // The reading taken when the clock was made (frame 0), then every frame's from now on.
  double Start() const { return start_; }
  void OnReading(Reading reading) { reading_ = std::move(reading); }
  // The simulated clock's frame length, or 0 for a real clock.
  double FrameLength() const {
    const auto* simulated = dynamic_cast<const engine::SimulatedClock*>(inner_.get());
    return simulated ? simulated->FrameLength() : 0;
  }

  double Now() override { return now_; }
  void Tick() override {
    inner_->Tick();
    now_ = inner_->Now();
    ++frame_;
    if (reading_) reading_(frame_, now_);
  }
  bool Simulated() const override { return inner_->Simulated(); }

 private:
  std::unique_ptr<engine::Clock> inner_;
  double now_;
  double start_ = now_;
  std::int64_t frame_ = 0;
  Reading reading_;
};

}  // namespace bot
