#pragma once
#include <memory>

#include "engine/FrameStats.hpp"

namespace app {
// What a start ends with when another copy of the game is running on its data folder.
inline constexpr int kExitAlreadyRunning = 3;
inline constexpr const char* kAlreadyRunning = "Vardo Siege is already running on this save";

// The executable: command line, desktop window or headless run.
int Main(int argc, char** argv);

// A run whose frames the caller drives one at a time (a page's animation frames).
class RunInSteps {
 public:
  virtual ~RunInSteps() = default;
  // One frame; false once the run is over.
  virtual bool Frame() = 0;
  // What follows the last frame (the bot's summary among it); the run's exit code.
  virtual int Finish() = 0;
};
// The same command line as Main, started up to its first frame; null, with exitCode set, when
// the run ends before one (a bad argument, no assets). The bot's summary line is printed whether
// the run draws or not: a page's console is its only terminal.
std::unique_ptr<RunInSteps> StartInPage(int argc, char** argv, int& exitCode);

// The frame statistics of the last run made with Options::frameStats (benchmarks read them).
engine::FrameStats::Summary LastRunFrameStats();
// Allocation counting for runs made with Options::frameStats (a benchmark's counting allocator).
void SetRunAllocationCounter(engine::FrameStats::AllocationCounter counter);
}  // namespace app
