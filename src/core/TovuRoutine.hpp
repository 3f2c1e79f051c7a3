#pragma once
// Start, stop and delay frame routines without a host of your own: everything runs on the
// shared TovuRoutines singleton, made on first use. Main thread only.
#include <functional>

#include "engine/Routine.hpp"

namespace tovu {

class TovuRoutine {
 public:
  static engine::RoutineHandle Start(engine::Routine routine);
  static void Stop(const engine::RoutineHandle& routine);
  // Runs after the routines queued before it have ended (TovuRoutineQueue).
  static void AddRoutineToQueue(engine::Routine routine);

  // Each runs action once: at the end of this frame, after the next physics step, or after
  // seconds of game time (a random length between min and max, both included).
  static engine::RoutineHandle WaitForEndOfFrame(std::function<void()> action);
  static engine::RoutineHandle WaitForFixedUpdate(std::function<void()> action);
  static engine::RoutineHandle WaitForSeconds(float seconds, std::function<void()> action);
  static engine::RoutineHandle WaitForSecondsRandom(float min, float max,
                                                    std::function<void()> action);
};

}  // namespace tovu
