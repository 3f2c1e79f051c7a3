#include "engine/FrameStats.hpp"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

// The value below which a share q of the samples lie (nearest rank), sorting a copy in place.
double FrameStatsPercentile(std::vector<float>& samples, double q) {
  if (samples.empty()) return 0;
  // Adding 0.5 rounds to the nearest index: 100 samples at q 0.99 give 98.51, so index 98, the
  // 99th smallest.
  auto rank = static_cast<std::size_t>(q * static_cast<double>(samples.size() - 1) + 0.5);
  rank = std::min(rank, samples.size() - 1);
  // Only the element at rank needs its sorted place, which is cheaper than a full sort; the rest
  // end up in unspecified order.
  std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(rank),
                   samples.end());
  return samples[rank];
}

}  // namespace

void FrameStats::Enable() {
  if (enabled_) return;
  enabled_ = true;
  frameMs_.reserve(kWindow);
  allocs_.reserve(kWindow);
  busyMs_.reserve(kWindow);
  scratch_.reserve(kWindow);
}

void FrameStats::Reset() {
  frameMs_.clear();
  allocs_.clear();
  busyMs_.clear();
  paced_ = false;
  frames_ = overBudget_ = overStall_ = 0;
  maxMs_ = allocMax_ = allocTotal_ = simulated_ = 0;
  firstStart_ = -1;
  lastEnd_ = 0;
}

void FrameStats::BeginFrame(double wallNow) {
  if (!enabled_) return;
  frameStart_ = wallNow;
  waitSeconds_ = 0;
  if (firstStart_ < 0) firstStart_ = wallNow;
  if (counter_) allocStart_ = counter_();
}

void FrameStats::EndFrame(double wallNow, double simulatedDelta) {
  if (!enabled_) return;
  const std::uint64_t allocations = counter_ ? counter_() - allocStart_ : 0;
  const double ms = (wallNow - frameStart_) * 1000.0;
  const std::size_t slot = static_cast<std::size_t>(frames_ % kWindow);
  const auto busy = static_cast<float>(std::max(0.0, ms - waitSeconds_ * 1000.0));
  paced_ = paced_ || waitSeconds_ > 0;
  if (frameMs_.size() < kWindow) {
    frameMs_.push_back(static_cast<float>(ms));
    allocs_.push_back(static_cast<std::uint32_t>(allocations));
    busyMs_.push_back(busy);
  } else {
    frameMs_[slot] = static_cast<float>(ms);
    allocs_[slot] = static_cast<std::uint32_t>(allocations);
    busyMs_[slot] = busy;
  }
  ++frames_;
  if (ms > kBudgetMs) ++overBudget_;
  if (ms > kStallMs) ++overStall_;
  maxMs_ = std::max(maxMs_, ms);
  allocMax_ = std::max(allocMax_, static_cast<double>(allocations));
  allocTotal_ += static_cast<double>(allocations);
  simulated_ += simulatedDelta;
  lastEnd_ = wallNow;
}

FrameStats::Summary FrameStats::Summarise() const {
  Summary s;
  s.frames = frames_;
  s.peakRssMb = PeakRssMb();
  if (frames_ == 0) return s;
  const auto n = static_cast<double>(frames_);
  scratch_.assign(frameMs_.begin(), frameMs_.end());
  s.p50Ms = FrameStatsPercentile(scratch_, 0.50);
  s.p99Ms = FrameStatsPercentile(scratch_, 0.99);
  s.maxMs = maxMs_;
  s.overBudget = static_cast<double>(overBudget_) / n;
  s.overStall = static_cast<double>(overStall_) / n;
  s.simulatedSeconds = simulated_;
  s.wallSeconds = lastEnd_ - firstStart_;
  if (paced_) {
    s.paced = true;
    scratch_.assign(busyMs_.begin(), busyMs_.end());
    s.busyP50Ms = FrameStatsPercentile(scratch_, 0.50);
    s.busyP99Ms = FrameStatsPercentile(scratch_, 0.99);
  }
  if (counter_) {
    s.allocationsCounted = true;
    s.allocationsMean = allocTotal_ / n;
    scratch_.assign(allocs_.begin(), allocs_.end());
    s.allocationsP99 = FrameStatsPercentile(scratch_, 0.99);
    s.allocationsMax = allocMax_;
  }
  return s;
}

std::string FrameStats::Format(const Summary& s) {
  char line[384];
  int n = std::snprintf(line, sizeof line,
                        "frame stats: %llu frames, p50 %.2f ms, p99 %.2f ms, max %.2f ms, "
                        "over 16.67 ms %.2f %%, over 700 ms %.2f %%, peak RSS %.1f MB, "
                        "simulated %.1f s in %.2f s (%.0fx real time)",
                        static_cast<unsigned long long>(s.frames), s.p50Ms, s.p99Ms, s.maxMs,
                        s.overBudget * 100.0, s.overStall * 100.0, s.peakRssMb, s.simulatedSeconds,
                        s.wallSeconds, s.TimesRealTime());
  std::string out(line, static_cast<std::size_t>(std::max(0, n)));
  if (s.allocationsCounted) {
    std::snprintf(line, sizeof line, ", allocations a frame mean %.2f, p99 %.0f, max %.0f",
                  s.allocationsMean, s.allocationsP99, s.allocationsMax);
    out += line;
  }
  if (s.paced) {
    std::snprintf(line, sizeof line, ", without the pacing sleep p50 %.2f ms, p99 %.2f ms",
                  s.busyP50Ms, s.busyP99Ms);
    out += line;
  }
  return out;
}

double FrameStats::PeakRssMb() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace engine
