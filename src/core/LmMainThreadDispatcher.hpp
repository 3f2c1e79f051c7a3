#pragma once
// The short way to the main-thread dispatcher. The dispatcher object is made at start-up,
// before any other thread can get here.
#include <functional>

namespace tovu {

class LmMainThreadDispatcher {
 public:
  static void Initialize() {}
  // Safe from any thread.
  static void Enqueue(std::function<void()> action);
  // What a worker keeps to post into this run's queue (TovuMainThreadDispatcherPlayMode::Poster).
  static std::function<void(std::function<void()>)> Poster();
};

}  // namespace tovu
