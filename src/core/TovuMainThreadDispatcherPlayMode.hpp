#pragma once
// Hands work from any thread to the main thread: actions queue up under the queue's one lock
// and run, in order, in the dispatcher's per-frame update. Everything else here is main-thread.
// Each run of the engine has its own queue; what is queued for a run that ended is dropped.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "core/TovuSingleton.hpp"
#include "engine/Routine.hpp"
#include "engine/Task.hpp"

namespace tovu {

class TovuMainThreadDispatcherPlayMode : public TovuSingleton<TovuMainThreadDispatcherPlayMode> {
 public:
  // The queue is shared by every instance, so these need no instance and are safe to call from
  // any thread while the run lives (looking the singleton up is not).
  static void Enqueue(std::function<void()> action);
  // What posts into this run's queue from any thread, for a worker to keep: it never looks the
  // run up, and what it posts after the run ended is dropped with the queue.
  static std::function<void(std::function<void()>)> Poster();
  // Queues the start of routine on the dispatcher object (on the main thread, at the drain).
  static void Enqueue(engine::Routine routine);
  // The task completes (true, or with the action's error) in the frame the action runs. It is
  // completed on the main thread: await it from main-thread code.
  static engine::Task<bool> EnqueueAsync(std::function<void()> action);

  // Runs every queued action, oldest first, holding the lock: actions queued meanwhile from the
  // main thread run in this drain too. An action's error leaves the drain with the rest queued.
  static void DrainActions();
  // Queue length after the last enqueue or dequeue (for inspection).
  static std::int32_t ActionsCount();

  void Awake() override;
  void Update() override;

 private:
  struct ActionQueue {
    std::recursive_mutex _actionsLock;
    std::deque<std::function<void()>> Actions;
    std::int32_t _actionsCount = 0;
    void Push(std::function<void()> action);
  };
  // The run's queue (engine/RunState.hpp), shared with the posters handed out.
  struct QueueSlot {
    std::shared_ptr<ActionQueue> queue = std::make_shared<ActionQueue>();
    QueueSlot() = default;
    QueueSlot(const QueueSlot&) = delete;
    QueueSlot& operator=(const QueueSlot&) = delete;
    ~QueueSlot();
  };
  static ActionQueue& Queue();
  static engine::Routine RunThenNextFrame(std::function<void()> action);
};

}  // namespace tovu
