#pragma once
// The shared host of frame routines started through TovuRoutine: it does nothing itself, and
// routines started here live as long as it does (the whole run).
#include <functional>

#include "core/TovuSingleton.hpp"
#include "engine/Routine.hpp"
#include "engine/Waits.hpp"

namespace tovu {

class TovuRoutines : public TovuSingleton<TovuRoutines> {
 public:
  // StartRoutine(routine) is the component's own: it starts on this host.
  void Stop(const engine::RoutineHandle& routine) { StopRoutine(routine); }
  // Starts a routine that waits for instruction, then runs action once.
  engine::RoutineHandle StartInstruction(engine::wait::Awaitable instruction,
                                         std::function<void()> action);
  static engine::Routine RunActionAfterInstruction(engine::wait::Awaitable instruction,
                                                   std::function<void()> action);
};

}  // namespace tovu
