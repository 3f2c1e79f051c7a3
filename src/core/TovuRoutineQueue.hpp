#pragma once
// Runs routines strictly one after another, in the order they were added, on its own object.
#include <deque>

#include "core/TovuSingleton.hpp"
#include "engine/Routine.hpp"

namespace tovu {

class TovuRoutineQueue : public TovuSingleton<TovuRoutineQueue> {
 public:
  void AddRoutine(engine::Routine routine) { _routineQueue.push_back(std::move(routine)); }
  std::size_t Pending() const { return _routineQueue.size(); }

  void Awake() override;

 private:
  engine::Routine QueueLoop();
  std::deque<engine::Routine> _routineQueue;
};

}  // namespace tovu
