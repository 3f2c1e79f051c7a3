#pragma once
// What a routine or a task can wait for. Game-time waits stand still while the time scale
// is 0; real-time waits do not. Each takes an optional cancellation token: a cancelled wait
// resumes its coroutine with OperationCanceledException.
#include <functional>
#include <memory>

#include "engine/Coroutine.hpp"
#include "engine/Scheduler.hpp"
#include "engine/Time.hpp"

namespace engine::wait {

namespace detail {
template <class P>
std::shared_ptr<WaitContext> ContextOf(std::coroutine_handle<P> h) {
  if constexpr (requires { h.promise().WaitCtx(); }) {
    return h.promise().WaitCtx();
  } else {
    return nullptr;
  }
}
}  // namespace detail

class Awaitable {
 public:
  explicit Awaitable(WaitEntry e) : entry_(std::move(e)) {}
  bool await_ready() {
    if (entry_.token.IsCancellationRequested()) canceled_ = true;
    return canceled_;
  }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    entry_.handle = h;
    entry_.context = detail::ContextOf(h);
    entry_.canceledOut = &canceled_;
    Scheduler::Current().Park(std::move(entry_));
  }
  void await_resume() const {
    if (canceled_) throw OperationCanceledException();
  }

 private:
  WaitEntry entry_;
  bool canceled_ = false;
};

inline WaitEntry Make(WaitKind kind, CancellationToken token) {
  WaitEntry e;
  e.kind = kind;
  e.token = std::move(token);
  return e;
}

// Resumes after the next frame's Update (a routine's "yield nothing").
inline Awaitable NextFrame(CancellationToken t = {}) {
  auto e = Make(WaitKind::NextFrame, std::move(t));
  e.frame = Time::FrameCount();
  return Awaitable(std::move(e));
}
// Resumes at the end of this frame, after rendering.
inline Awaitable EndOfFrame(CancellationToken t = {}) {
  return Awaitable(Make(WaitKind::EndOfFrame, std::move(t)));
}
// Resumes after the next physics step.
inline Awaitable FixedStep(CancellationToken t = {}) {
  return Awaitable(Make(WaitKind::FixedStep, std::move(t)));
}
// Seconds of game time (scaled by the time scale).
inline Awaitable Seconds(double s, CancellationToken t = {}) {
  auto e = Make(WaitKind::GameTime, std::move(t));
  e.until = Time::GameTime() + s;
  return Awaitable(std::move(e));
}
// Seconds of real time, unaffected by the time scale.
inline Awaitable SecondsRealtime(double s, CancellationToken t = {}) {
  auto e = Make(WaitKind::RealTime, std::move(t));
  e.until = Time::RealtimeSinceStartup() + s;
  return Awaitable(std::move(e));
}
inline Awaitable Milliseconds(double ms, bool realTime = false, CancellationToken t = {}) {
  return realTime ? SecondsRealtime(ms / 1000.0, std::move(t)) : Seconds(ms / 1000.0, std::move(t));
}
// Resumes in the per-frame update once n frames have passed.
inline Awaitable Frames(int n, CancellationToken t = {}) {
  auto e = Make(WaitKind::Frames, std::move(t));
  e.frame = Time::FrameCount() + (n < 1 ? 1 : n);
  return Awaitable(std::move(e));
}
// Checked once per frame, from the next frame on.
inline Awaitable Until(std::function<bool()> predicate, CancellationToken t = {}) {
  auto e = Make(WaitKind::Predicate, std::move(t));
  e.predicate = std::move(predicate);
  return Awaitable(std::move(e));
}

}  // namespace engine::wait
