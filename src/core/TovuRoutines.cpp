/*
 * Joins a wait and an action into one routine and starts it on this component.
 */
#include "core/TovuRoutines.hpp"

namespace tovu {

engine::RoutineHandle TovuRoutines::StartInstruction(engine::wait::Awaitable instruction,
                                                     std::function<void()> action) {
  return StartRoutine(RunActionAfterInstruction(std::move(instruction), std::move(action)));
}

// Both are taken by value, so the routine's own frame keeps them alive across the wait.
engine::Routine TovuRoutines::RunActionAfterInstruction(engine::wait::Awaitable instruction,
                                                        std::function<void()> action) {
  co_await instruction;
  if (action) action();
}

}  // namespace tovu
