#pragma once
// The clock of a replay: the recorded readings on their frames, and in between the recorded
// frame length added on, the same sums the simulated clock did in the recorded run.
#include <cstdint>
#include <map>

#include "engine/Time.hpp"

namespace bot {

class ReplayClock : public engine::Clock {
 public:
  ReplayClock(double start, double frameLength, std::map<std::int64_t, double> readings)
      : now_(start), frameLength_(frameLength), readings_(std::move(readings)) {}

  double Now() override { return now_; }
  void Tick() override {
    ++frame_;
    auto it = readings_.find(frame_);
    now_ = it != readings_.end() ? it->second : now_ + frameLength_;
  }
  bool Simulated() const override { return true; }

 private:
  double now_;
  double frameLength_;
  std::map<std::int64_t, double> readings_;
  std::int64_t frame_ = 0;
};

}  // namespace bot
