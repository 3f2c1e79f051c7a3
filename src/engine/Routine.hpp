#pragma once
// Frame routines: coroutines hosted by a component. A routine starts running inside the call
// that starts it, waits with co_await (see Waits.hpp), may co_await another routine (run to
// its end first), and stops when its host is destroyed or deactivated, or when stopped.
#include <cstddef>
#include <exception>
#include <memory>
#include <utility>

#include "engine/Coroutine.hpp"
#include "engine/Scheduler.hpp"
#include "engine/Waits.hpp"

namespace engine {

class Component;

// Routine frames and cores come from free lists by size, so a routine started over and over in
// play (a hit effect, a flash) reuses the memory of the last one instead of allocating.
namespace routine_frames {
void* Allocate(std::size_t bytes);
void Free(void* block, std::size_t bytes) noexcept;

template <class T>
struct Allocator {
  using value_type = T;
  Allocator() = default;
  template <class U>
  explicit(false) Allocator(const Allocator<U>& /*other*/) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { Free(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const Allocator<U>& /*other*/) const noexcept {
    return true;
  }
};
}  // namespace routine_frames

class RoutineCore : public WaitContext, public std::enable_shared_from_this<RoutineCore> {
 public:
  bool Stopped() const override { return stopped; }
  void Run();   // first step, inside the starting call
  void Stop();  // frames destroyed now, or as soon as the running step yields
  bool Finished() const { return done || stopped; }

  std::coroutine_handle<> root;
  bool stopped = false;
  bool done = false;
  bool running = false;
  Component* host = nullptr;
  void DestroyFrames();

  // A fresh core, from the recycled blocks.
  static std::shared_ptr<RoutineCore> Make() {
    return std::allocate_shared<RoutineCore>(routine_frames::Allocator<RoutineCore>{});
  }
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    std::shared_ptr<RoutineCore> core;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    std::shared_ptr<WaitContext> WaitCtx() { return core; }
    static void* operator new(std::size_t bytes) { return routine_frames::Allocate(bytes); }
    static void operator delete(void* frame, std::size_t bytes) noexcept {
      routine_frames::Free(frame, bytes);
    }
  };

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }
  explicit operator bool() const { return static_cast<bool>(h_); }
  Handle Release() { return std::exchange(h_, {}); }

  // Awaiting a routine runs it nested: the caller goes on when it has ended.
  struct NestedAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) {
      auto& cp = child.promise();
      if constexpr (requires { parent.promise().core; }) {
        cp.core = parent.promise().core;
      } else {
        cp.core = RoutineCore::Make();
      }
      cp.continuation = parent;
      return child;
    }
    void await_resume() {
      if (child && child.promise().error) std::rethrow_exception(child.promise().error);
    }
  };
  NestedAwaiter operator co_await() & { return {h_}; }
  NestedAwaiter operator co_await() && { return {h_}; }

 private:
  Handle h_;
};

// A started routine, as seen by whoever started it.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineCore> c) : core_(std::move(c)) {}
  bool IsRunning() const { return core_ && !core_->Finished(); }
  void Stop() const {
    if (core_) core_->Stop();
  }
  explicit operator bool() const { return static_cast<bool>(core_); }
  bool operator==(const RoutineHandle& o) const { return core_ == o.core_; }
  const std::shared_ptr<RoutineCore>& Core() const { return core_; }
  // co_await a started routine: waits (checked once per frame) until it has ended.
  wait::Awaitable operator co_await() const {
    auto c = core_;
    return wait::Until([c] { return !c || c->Finished(); });
  }

 private:
  std::shared_ptr<RoutineCore> core_;
};

// Starts a routine with no host: it lives until it ends or is stopped (engine internals, tests).
RoutineHandle StartDetachedRoutine(Routine routine);

}  // namespace engine
