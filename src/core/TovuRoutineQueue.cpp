#include "core/TovuRoutineQueue.hpp"

#include <exception>
#include <string>

#include "engine/Log.hpp"
#include "engine/Waits.hpp"

namespace tovu {

void TovuRoutineQueue::Awake() {
  TovuSingleton::Awake();
  StartRoutine(QueueLoop());
}

// Runs for the whole run; a routine taken from the queue runs to its end before the next.
engine::Routine TovuRoutineQueue::QueueLoop() {
  while (!SApplicationIsQuitting) {
    if (!_routineQueue.empty()) {
      engine::Routine next = std::move(_routineQueue.front());
      _routineQueue.pop_front();
      // One failing routine must not end the queue for the rest of the run.
      try {
        co_await next;
      } catch (const std::exception& e) {
        engine::Log::Error(std::string("Queued routine failed: ") + e.what());
      }
    } else {
      co_await engine::wait::EndOfFrame();
    }
  }
}

}  // namespace tovu
