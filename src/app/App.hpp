#pragma once
#include "engine/FrameStats.hpp"

namespace app {
// What a start ends with when another copy of the game is running on its data folder.
inline constexpr int kExitAlreadyRunning = 3;
inline constexpr const char* kAlreadyRunning = "Vardo Siege is already running on this save";

// The executable: command line, desktop window or headless run.
int Main(int argc, char** argv);

// The frame statistics of the last run made with Options::frameStats (benchmarks read them).
engine::FrameStats::Summary LastRunFrameStats();
// Allocation counting for runs made with Options::frameStats (a benchmark's counting allocator).
void SetRunAllocationCounter(engine::FrameStats::AllocationCounter counter);
}  // namespace app
