#include "core/TovuMainThreadDispatcherPlayMode.hpp"

#include <exception>
#include <memory>
#include <string>

#include "engine/Log.hpp"
#include "engine/Waits.hpp"

namespace tovu {

TovuMainThreadDispatcherPlayMode::QueueSlot::~QueueSlot() {
  // Work queued for a run that has ended is dropped with it; what it holds goes outside the
  // lock, as letting go of an action may queue another.
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(queue->_actionsLock);
    dropped.swap(queue->Actions);
    queue->_actionsCount = 0;
  }
}

TovuMainThreadDispatcherPlayMode::ActionQueue& TovuMainThreadDispatcherPlayMode::Queue() {
  return *engine::RunSlot<QueueSlot>().queue;
}

void TovuMainThreadDispatcherPlayMode::ActionQueue::Push(std::function<void()> action) {
  std::lock_guard lock(_actionsLock);
  Actions.push_back(std::move(action));
  _actionsCount = static_cast<std::int32_t>(Actions.size());
}

void TovuMainThreadDispatcherPlayMode::Enqueue(std::function<void()> action) {
  Queue().Push(std::move(action));
}

std::function<void(std::function<void()>)> TovuMainThreadDispatcherPlayMode::Poster() {
  return [queue = engine::RunSlot<QueueSlot>().queue](std::function<void()> action) {
    queue->Push(std::move(action));
  };
}

void TovuMainThreadDispatcherPlayMode::Enqueue(engine::Routine routine) {
  // std::function wants a copyable callable; the routine itself can only move.
  auto pending = std::make_shared<engine::Routine>(std::move(routine));
  Queue().Push([pending] {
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
  ActionQueue& queue = Queue();
  std::lock_guard lock(queue._actionsLock);
  while (!queue.Actions.empty()) {
    std::function<void()> action = std::move(queue.Actions.front());
    queue.Actions.pop_front();
    queue._actionsCount = static_cast<std::int32_t>(queue.Actions.size());
    if (action) action();
  }
}

std::int32_t TovuMainThreadDispatcherPlayMode::ActionsCount() {
  ActionQueue& queue = Queue();
  std::lock_guard lock(queue._actionsLock);
  return queue._actionsCount;
}

void TovuMainThreadDispatcherPlayMode::Awake() { TovuSingleton::Awake(); }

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
