#pragma once
// The frame loop's waiting room for routines and tasks. Coroutines park here with what they
// wait for and are resumed at the matching step of the frame, always on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Cancellation.hpp"
#include "engine/Coroutine.hpp"

namespace engine {

// What a parked coroutine belongs to: a routine can be stopped as a whole (its frames are
// gone then and must not be touched); a task has none.
struct WaitContext {
  virtual ~WaitContext() = default;
  virtual bool Stopped() const = 0;
};

enum class WaitKind { NextFrame, EndOfFrame, FixedStep, GameTime, RealTime, Frames, Predicate };

struct WaitEntry {
  std::coroutine_handle<> handle;
  std::shared_ptr<WaitContext> context;  // null for tasks
  WaitKind kind = WaitKind::NextFrame;
  double until = 0;        // GameTime / RealTime
  std::int64_t frame = 0;  // frame registered (NextFrame, EndOfFrame) or target (Frames)
  std::function<bool()> predicate;
  CancellationToken token;
  bool* canceledOut = nullptr;  // set when resumed because of cancellation
};

class Scheduler {
 public:
  // The current engine's. A wait made with no engine running fails at once (the engine's
  // "no engine is running" error) instead of waiting for ever.
  static Scheduler& Current();
  // A throw while the parked frames unwind at shutdown is a bug; terminating on it is right.
  ~Scheduler();  // NOLINT(bugprone-exception-escape)

  void Park(WaitEntry entry);

  // Frame steps. Each resumes what is due; what a resumed coroutine parks again waits for
  // a later turn of the same step.
  void RunFixedStep();
  void RunFrame(std::int64_t frameCount, double gameTime, double realTime);
  void RunEndOfFrame();
  std::size_t Parked() const;
  void Clear();  // drops every parked coroutine (engine shutdown)

 private:
  static bool Resume(WaitEntry& e, bool canceled);
  std::vector<WaitEntry> fixed_, frame_, endOfFrame_;
  // One kept buffer per list for a turn in progress: waits never regrow once warm.
  std::vector<WaitEntry> fixedTurn_, frameTurn_, endOfFrameTurn_;
};

}  // namespace engine
