#pragma once
#include "engine/FrameStats.hpp"

namespace app {
// The executable: command line, desktop window or headless run.
int Main(int argc, char** argv);

// The frame statistics of the last run made with Options::frameStats (benchmarks read them).
engine::FrameStats::Summary LastRunFrameStats();
// Allocation counting for runs made with Options::frameStats (a benchmark's counting allocator).
void SetRunAllocationCounter(engine::FrameStats::AllocationCounter counter);
}  // namespace app
