#pragma once
// Frame-time statistics of one engine: how long each frame took on this computer's clock, the
// simulated time it covered, and (when a counter is hooked in) how many allocations it made.
// Off until enabled; once enabled a frame records into buffers made up front, so measuring
// never allocates. `--frame-stats` prints the summary at exit; a live readout asks for it as
// often as it likes.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class FrameStats {
 public:
  // The newest frames a percentile is taken over; counts, maxima and totals cover every frame.
  static constexpr std::size_t kWindow = 1 << 16;
  static constexpr double kBudgetMs = 1000.0 / 60.0;  // one frame of a 60 Hz display
  static constexpr double kStallMs = 700.0;           // a frame a player takes for a hang

  // Allocations made so far in the process (a counting allocator's total); null: not counted.
  using AllocationCounter = std::uint64_t (*)();

  struct Summary {
    std::uint64_t frames = 0;
    double p50Ms = 0, p99Ms = 0, maxMs = 0;
    double overBudget = 0;  // share of frames over kBudgetMs, 0..1
    double overStall = 0;   // share of frames over kStallMs, 0..1
    double simulatedSeconds = 0;
    double wallSeconds = 0;  // from the first frame's start to the last one's end
    bool allocationsCounted = false;
    double allocationsMean = 0, allocationsP99 = 0, allocationsMax = 0;
    double peakRssMb = 0;  // the process's resident peak so far
    // A window that paces itself sleeps inside its frames: the frames' times without that
    // sleep, what the frame's work took (only when some frame slept).
    bool paced = false;
    double busyP50Ms = 0, busyP99Ms = 0;
    // Simulated time per second of wall time (0 before any frame).
    double TimesRealTime() const { return wallSeconds > 0 ? simulatedSeconds / wallSeconds : 0; }
  };

  void Enable();
  bool Enabled() const { return enabled_; }
  void SetAllocationCounter(AllocationCounter counter) { counter_ = counter; }
  // Forgets every frame recorded so far (the buffers stay).
  void Reset();

  // Called by the engine around each frame: wall seconds on the steady clock.
  void BeginFrame(double wallNow);
  void EndFrame(double wallNow, double simulatedDelta);
  // The frame under way slept this long waiting for its turn on the display.
  void AddPacingWait(double seconds) {
    if (enabled_) waitSeconds_ += seconds;
  }

  Summary Summarise() const;
  // One line: "frames 3600: p50 8.21 ms, p99 15.30 ms, max 52.10 ms, over 16.67 ms 1.20 %, ...".
  static std::string Format(const Summary& s);
  // The process's resident peak in MB (0 where the platform does not say).
  static double PeakRssMb();

 private:
  bool enabled_ = false;
  AllocationCounter counter_ = nullptr;
  std::vector<float> frameMs_;         // ring of the newest kWindow frames
  std::vector<std::uint32_t> allocs_;  // same ring, allocations per frame
  std::vector<float> busyMs_;          // same ring, without the pacing sleep
  double waitSeconds_ = 0;             // slept so far in the frame under way
  bool paced_ = false;
  mutable std::vector<float> scratch_;
  std::uint64_t frames_ = 0;
  std::uint64_t overBudget_ = 0, overStall_ = 0;
  double maxMs_ = 0, allocMax_ = 0, allocTotal_ = 0;
  double simulated_ = 0;
  double firstStart_ = -1, lastEnd_ = 0, frameStart_ = 0;
  std::uint64_t allocStart_ = 0;
};

}  // namespace engine
