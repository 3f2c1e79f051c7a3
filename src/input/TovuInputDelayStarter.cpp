/*
 * Runs the input start-up as a coroutine that enables one component per step, with frame waits
 * between, and disables itself at the end. step_ tracks the progress so that a failing step can
 * put its number in the error it throws around the cause.
 */
#include "input/TovuInputDelayStarter.hpp"

#include <exception>
#include <stdexcept>
#include <string>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Waits.hpp"
#include "input/PointerInputManager.hpp"
#include "input/TovuGestureController.hpp"

namespace tovu {

namespace {
// Turns an unset reference into an error that names the field. A missing pointerInput, for
// example, surfaces as "TovuInputDelayStarter + 4" with "pointerInput is not set" nested inside.
template <class T>
T& Require(const engine::Ref<T>& ref, const char* field) {
  if (!ref) throw std::runtime_error(std::string(field) + " is not set");
  return *ref;
}
}  // namespace

void TovuInputDelayStarter::Start() { StartRoutine(StartInput()); }

void TovuInputDelayStarter::DestroyOtherEventSystem() {
  auto* current = engine::input::UiEventSystem::Current();
  // Sparing this component's own event system lets the check run repeatedly, even once that system
  // is the current one.
  if (current && current != eventSystem.Get()) engine::Destroy(current->Owner());
}

engine::Routine TovuInputDelayStarter::StartInput() {
  step_ = 0;
  // A scene loaded on top of another must not end up with two event systems.
  try {
    DestroyOtherEventSystem();
    engine::Log::Info("Starting input start");
    // The number is raised only after this block's work, so a failure here is reported as step 0;
    // the later blocks set theirs first.
    step_ = 1;
  } catch (...) {
    std::throw_with_nested(std::runtime_error("TovuInputDelayStarter + " + std::to_string(step_)));
  }
  co_await engine::wait::Frames(kFramesBetweenSteps);
  try {
    step_ = 2;
    // Checked again because another event system may have become current during the frames just
    // waited.
    DestroyOtherEventSystem();
    auto& es = Require(eventSystem, "eventSystem");
    es.SetEnabled(true);
    engine::input::UiEventSystem::SetCurrent(&es);
  } catch (...) {
    std::throw_with_nested(std::runtime_error("TovuInputDelayStarter + " + std::to_string(step_)));
  }
  co_await engine::wait::Frames(kFramesBetweenSteps);
  try {
    step_ = 3;
    Require(uiInputModule, "uiInputModule").SetEnabled(true);
  } catch (...) {
    std::throw_with_nested(std::runtime_error("TovuInputDelayStarter + " + std::to_string(step_)));
  }
  co_await engine::wait::Frames(kFramesBetweenSteps);
  try {
    step_ = 4;
    Require(pointerInput, "pointerInput").SetEnabled(true);
  } catch (...) {
    std::throw_with_nested(std::runtime_error("TovuInputDelayStarter + " + std::to_string(step_)));
  }
  co_await engine::wait::Frames(kFramesBetweenSteps);
  try {
    step_ = 5;
    Require(controller, "controller").SetEnabled(true);
    // Reached only when every step has succeeded; after a failure the sequence does not switch
    // this component off.
    SetEnabled(false);
    engine::Log::Info("Starting input done");
  } catch (...) {
    std::throw_with_nested(std::runtime_error("TovuInputDelayStarter + " + std::to_string(step_)));
  }
}

}  // namespace tovu
