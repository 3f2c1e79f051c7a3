#include "core/LmMainThreadDispatcher.hpp"

#include "core/TovuMainThreadDispatcherPlayMode.hpp"

namespace tovu {

// Straight to the shared queue: looking the singleton up from a worker thread would race with
// the main thread.
void LmMainThreadDispatcher::Enqueue(std::function<void()> action) {
  TovuMainThreadDispatcherPlayMode::Enqueue(std::move(action));
}

std::function<void(std::function<void()>)> LmMainThreadDispatcher::Poster() {
  return TovuMainThreadDispatcherPlayMode::Poster();
}

}  // namespace tovu
