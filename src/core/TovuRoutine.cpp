/*
 * Passes static calls on to two singletons: TovuRoutines hosts what is started directly or after a
 * wait, TovuRoutineQueue runs what must go in turn. Either lookup can give null while quitting;
 * the call then does nothing and returns an empty handle where it has one to return.
 */
#include "core/TovuRoutine.hpp"

#include "core/TovuRoutineQueue.hpp"
#include "core/TovuRoutines.hpp"
#include "engine/Random.hpp"
#include "engine/Waits.hpp"

namespace tovu {

// While the application quits there is no host: the getter has logged why, nothing starts.
engine::RoutineHandle TovuRoutine::Start(engine::Routine routine) {
  TovuRoutines* host = TovuRoutines::Instance();
  return host ? host->StartRoutine(std::move(routine)) : engine::RoutineHandle{};
}

void TovuRoutine::Stop(const engine::RoutineHandle& routine) {
  if (TovuRoutines* host = TovuRoutines::Instance()) host->Stop(routine);
}

// With no queue to take it, the routine is destroyed when this call ends and does not run.
void TovuRoutine::AddRoutineToQueue(engine::Routine routine) {
  if (TovuRoutineQueue* queue = TovuRoutineQueue::Instance()) queue->AddRoutine(std::move(routine));
}

namespace {
// Common path of the waits below; both arguments are moved along so that the started routine owns
// them.
engine::RoutineHandle StartAfter(engine::wait::Awaitable instruction,
                                 std::function<void()> action) {
  TovuRoutines* host = TovuRoutines::Instance();
  return host ? host->StartInstruction(std::move(instruction), std::move(action))
              : engine::RoutineHandle{};
}
}  // namespace

engine::RoutineHandle TovuRoutine::WaitForEndOfFrame(std::function<void()> action) {
  return StartAfter(engine::wait::EndOfFrame(), std::move(action));
}

engine::RoutineHandle TovuRoutine::WaitForFixedUpdate(std::function<void()> action) {
  return StartAfter(engine::wait::FixedStep(), std::move(action));
}

engine::RoutineHandle TovuRoutine::WaitForSeconds(float seconds, std::function<void()> action) {
  return StartAfter(engine::wait::Seconds(seconds), std::move(action));
}

engine::RoutineHandle TovuRoutine::WaitForSecondsRandom(float min, float max,
                                                        std::function<void()> action) {
  // The length is drawn once, at the call: if 1 to 3 gives 2.5, this is WaitForSeconds(2.5).
  return WaitForSeconds(engine::Random::Range(min, max), std::move(action));
}

}  // namespace tovu
