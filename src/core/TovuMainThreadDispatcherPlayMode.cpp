#include "core/TovuMainThreadDispatcherPlayMode.hpp"

#include <exception>
#include <memory>
#include <string>

#include "engine/Log.hpp"
#include "engine/Waits.hpp"

namespace tovu {

void TovuMainThreadDispatcherPlayMode::HookReset() {
  // Work queued for a run that has ended is dropped with it.
  engine::Engine::AddResetHook([] {
    std::lock_guard lock(_actionsLock);
    Actions.clear();
    _actionsCount = 0;
  });
}

void TovuMainThreadDispatcherPlayMode::Enqueue(std::function<void()> action) {
  std::lock_guard lock(_actionsLock);
  Actions.push_back(std::move(action));
  _actionsCount = static_cast<std::int32_t>(Actions.size());
}

void TovuMainThreadDispatcherPlayMode::Enqueue(engine::Routine routine) {
  // std::function wants a copyable callable; the routine itself can only move.
  auto pending = std::make_shared<engine::Routine>(std::move(routine));
  std::lock_guard lock(_actionsLock);
  Actions.push_back([pending] {
    if (auto* dispatcher = Instance()) dispatcher->StartRoutine(std::move(*pending));
  });
}

engine::Routine TovuMainThreadDispatcherPlayMode::RunThenNextFrame(std::function<void()> action) {
  action();
  co_await engine::wait::NextFrame();
}

engine::Task<bool> TovuMainThreadDispatcherPlayMode::EnqueueAsync(std::function<void()> action) {
  engine::CompletionSource<bool> source;
  // The task is made before the action can run, so it is waiting before anyone completes it.
  engine::Task<bool> task = source.GetTask();
  auto wrapper = [source, action = std::move(action)]() mutable {
    try {
      action();
      source.TrySetResult(true);
    } catch (...) {
      source.TrySetException(std::current_exception());
    }
  };
  Enqueue(RunThenNextFrame(std::move(wrapper)));
  return task;
}

void TovuMainThreadDispatcherPlayMode::DrainActions() {
  std::lock_guard lock(_actionsLock);
  while (!Actions.empty()) {
    std::function<void()> action = std::move(Actions.front());
    Actions.pop_front();
    _actionsCount = static_cast<std::int32_t>(Actions.size());
    if (action) action();
  }
}

std::int32_t TovuMainThreadDispatcherPlayMode::ActionsCount() {
  std::lock_guard lock(_actionsLock);
  return _actionsCount;
}

void TovuMainThreadDispatcherPlayMode::Awake() {
  TovuSingleton::Awake();
  HookReset();
}

void TovuMainThreadDispatcherPlayMode::Update() {
  // A failing action is reported and the frame goes on; what is left runs next frame.
  try {
    DrainActions();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Dispatched action failed: ") + e.what());
  } catch (...) {
    engine::Log::Error("Dispatched action failed: unknown error");
  }
}

}  // namespace tovu
