#pragma once
// Tasks: coroutines that start running inside the call that creates them, can be awaited or
// forgotten, and report a failure nobody awaited to one unobserved-error handler.
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/Cancellation.hpp"
#include "engine/Coroutine.hpp"
#include "engine/Waits.hpp"

namespace engine {

class Tasks {
 public:
  using ErrorHandler = std::function<void(std::exception_ptr)>;
  // Default handler writes one error line; a cancellation nobody awaited is not an error.
  static void SetUnobservedErrorHandler(ErrorHandler handler);
  static void ReportUnobserved(const std::exception_ptr& error);
  static std::string Describe(std::exception_ptr error);
};

template <class T = void>
class Task;

namespace detail {

struct TaskPromiseBase {
  std::coroutine_handle<> continuation;
  std::exception_ptr error;
  bool done = false;
  bool detached = false;
  bool observed = false;
  std::suspend_never initial_suspend() noexcept { return {}; }
  void unhandled_exception() { error = std::current_exception(); }
};

template <class P>
struct TaskFinalAwaiter {
  bool await_ready() noexcept { return false; }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
    auto& p = h.promise();
    p.done = true;
    if (p.continuation) return p.continuation;
    if (p.detached) {
      if (p.error) Tasks::ReportUnobserved(p.error);
      h.destroy();
    }
    return std::noop_coroutine();
  }
  void await_resume() noexcept {}
};

template <class T>
struct TaskPromise : TaskPromiseBase {
  std::optional<T> value;
  Task<T> get_return_object();
  TaskFinalAwaiter<TaskPromise> final_suspend() noexcept { return {}; }
  template <class U>
  void return_value(U&& v) {
    value.emplace(std::forward<U>(v));
  }
};

template <>
struct TaskPromise<void> : TaskPromiseBase {
  Task<void> get_return_object();
  TaskFinalAwaiter<TaskPromise> final_suspend() noexcept { return {}; }
  void return_void() {}
};

}  // namespace detail

template <class T>
class Task {
 public:
  using promise_type = detail::TaskPromise<T>;
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : h_(h) {}
  Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      Drop();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Task() { Drop(); }

  bool Valid() const { return static_cast<bool>(h_); }
  bool IsCompleted() const { return h_ && h_.promise().done; }
  bool IsFaulted() const { return IsCompleted() && h_.promise().error; }
  bool IsSucceeded() const { return IsCompleted() && !h_.promise().error; }
  std::exception_ptr Error() const { return h_ ? h_.promise().error : nullptr; }
  // Result of a completed task (rethrows its error). Asking an empty or unfinished task is a
  // std::logic_error: there is no value to give yet.
  decltype(auto) Result() {
    if (!h_) throw std::logic_error("Task::Result: the task is empty");
    auto& p = h_.promise();
    if (!p.done) throw std::logic_error("Task::Result: the task has not finished");
    p.observed = true;
    if (p.error) std::rethrow_exception(p.error);
    if constexpr (!std::is_void_v<T>) return *p.value;
  }
  // Fire and forget: the task runs on; a failure goes to the unobserved-error handler.
  void Forget() { Drop(); }

  struct Awaiter {
    Handle h;
    bool await_ready() const noexcept { return !h || h.promise().done; }
    void await_suspend(std::coroutine_handle<> c) noexcept { h.promise().continuation = c; }
    decltype(auto) await_resume() {
      auto& p = h.promise();
      p.continuation = {};
      p.observed = true;
      if (p.error) std::rethrow_exception(p.error);
      if constexpr (!std::is_void_v<T>) return std::move(*p.value);
    }
    // The awaiting coroutine may be destroyed first (a stopped routine): never resume it then.
    ~Awaiter() {
      if (h && !h.promise().done) h.promise().continuation = {};
    }
  };
  Awaiter operator co_await() const& noexcept { return {h_}; }

 private:
  void Drop() {
    if (!h_) return;
    auto& p = h_.promise();
    if (p.done) {
      if (p.error && !p.observed) Tasks::ReportUnobserved(p.error);
      h_.destroy();
    } else {
      p.detached = true;  // the frame frees itself when it ends
    }
    h_ = {};
  }
  Handle h_;
};

namespace detail {
template <class T>
Task<T> TaskPromise<T>::get_return_object() {
  return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}
inline Task<void> TaskPromise<void>::get_return_object() {
  return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}
}  // namespace detail

// A task completed from outside: by a callback, another system or another frame.
template <class T = void>
class CompletionSource {
  struct State {
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::exception_ptr error;
    bool done = false;
    std::coroutine_handle<> waiter;
  };
  // Holds a plain pointer: the coroutine's own parameter keeps the state alive (and g++ 12
  // mishandles non-trivial temporaries inside co_await expressions).
  struct SourceAwaiter {
    State* s;
    bool await_ready() const noexcept { return s->done; }
    void await_suspend(std::coroutine_handle<> h) noexcept { s->waiter = h; }
    decltype(auto) await_resume() {
      if (s->error) std::rethrow_exception(s->error);
      if constexpr (!std::is_void_v<T>) return std::move(*s->value);
    }
  };
  static Task<T> Make(std::shared_ptr<State> s) {
    if constexpr (std::is_void_v<T>) {
      co_await SourceAwaiter{s.get()};
    } else {
      auto value = co_await SourceAwaiter{s.get()};
      co_return value;
    }
  }

 public:
  CompletionSource() : s_(std::make_shared<State>()) {}
  Task<T> GetTask() const { return Make(s_); }
  bool IsCompleted() const { return s_->done; }
  template <class U = T>
  bool TrySetResult(U&& v) requires(!std::is_void_v<T>) {
    if (s_->done) return false;
    s_->value.emplace(std::forward<U>(v));
    return Finish();
  }
  bool TrySetResult() requires(std::is_void_v<T>) {
    if (s_->done) return false;
    s_->value.emplace(true);
    return Finish();
  }
  // NOLINTNEXTLINE(performance-unnecessary-value-param): it is moved into the shared state
  bool TrySetException(std::exception_ptr e) {
    if (s_->done) return false;
    s_->error = std::move(e);
    return Finish();
  }
  bool TrySetCanceled() {
    return TrySetException(std::make_exception_ptr(OperationCanceledException()));
  }

 private:
  bool Finish() {
    s_->done = true;
    if (auto w = std::exchange(s_->waiter, {})) w.resume();
    return true;
  }
  std::shared_ptr<State> s_;
};

// Common task-side waits, for readability at call sites.
namespace Delay {
inline Task<> NextFrame(CancellationToken t = {}) { co_await wait::NextFrame(std::move(t)); }
inline Task<> Frames(int n, CancellationToken t = {}) { co_await wait::Frames(n, std::move(t)); }
inline Task<> Seconds(double s, bool realTime = false, CancellationToken t = {}) {
  if (realTime)
    co_await wait::SecondsRealtime(s, std::move(t));
  else
    co_await wait::Seconds(s, std::move(t));
}
inline Task<> Milliseconds(double ms, bool realTime = false, CancellationToken t = {}) {
  co_await wait::Milliseconds(ms, realTime, std::move(t));
}
inline Task<> Until(std::function<bool()> p, CancellationToken t = {}) {
  co_await wait::Until(std::move(p), std::move(t));
}
}  // namespace Delay

}  // namespace engine
