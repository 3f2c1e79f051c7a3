#pragma once
// Work beside the main thread: the store's disk syncs, the remote configuration's fetches, the
// analytics posts, the music's composing. A machine with threads runs each such job on a thread
// of its own; one without (a page: its only thread is the page's) starts none, and each caller
// then does its work on the main thread when it is wanted, or goes without it.
#include <functional>
#include <memory>

namespace engine {

class BackgroundWork {
 public:
  // A job running beside the main thread; destroying it waits until the job has returned (the
  // owner tells the job to stop first).
  class Job {
   public:
    virtual ~Job() = default;
  };

  virtual ~BackgroundWork() = default;
  // Whether Start runs jobs at all.
  virtual bool HasThreads() const = 0;
  // Runs `job` on a thread of its own; null where there are no threads (HasThreads() is false).
  virtual std::unique_ptr<Job> Start(std::function<void()> job) = 0;
};

}  // namespace engine
