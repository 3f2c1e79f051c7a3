#include "engine/Routine.hpp"

#include <array>
#include <mutex>

#include "engine/Log.hpp"
#include "engine/RunState.hpp"
#include "engine/Task.hpp"

namespace engine {

namespace routine_frames {
namespace {
// Blocks of up to kRecycledClasses * kRecycledGrain bytes are kept for reuse; larger ones go
// back to the heap. The lists live for the whole run (what they hold is at most the most
// routines ever alive at once).
constexpr std::size_t kRecycledGrain = 64;
constexpr std::size_t kRecycledClasses = 32;

struct RecycledBlocks {
  std::mutex lock;
  std::array<void*, kRecycledClasses> heads{};
};

RecycledBlocks& Recycled() {
  static auto* blocks = new RecycledBlocks;  // never destroyed: frames may go after static exit
  return *blocks;
}

std::size_t RecycledClassOf(std::size_t bytes) {
  return bytes == 0 ? 0 : (bytes - 1) / kRecycledGrain;
}
}  // namespace

void* Allocate(std::size_t bytes) {
  const std::size_t c = RecycledClassOf(bytes);
  if (c >= kRecycledClasses) return ::operator new(bytes);
  auto& r = Recycled();
  {
    std::lock_guard guard(r.lock);
    if (void* block = r.heads[c]) {
      r.heads[c] = *static_cast<void**>(block);
      return block;
    }
  }
  return ::operator new((c + 1) * kRecycledGrain);
}

void Free(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  const std::size_t c = RecycledClassOf(bytes);
  if (c >= kRecycledClasses) {
    ::operator delete(block);
    return;
  }
  auto& r = Recycled();
  std::lock_guard guard(r.lock);
  *static_cast<void**>(block) = r.heads[c];
  r.heads[c] = block;
}
}  // namespace routine_frames

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  if (p.continuation) return p.continuation;  // a nested routine hands back to its caller
  // The outermost routine has ended.
  if (p.error) Log::Error("Routine failed: " + Tasks::Describe(p.error));
  if (auto core = p.core) {
    core->done = true;
    if (core->root == h) {
      core->root = {};
      h.destroy();
    }
  }
  return std::noop_coroutine();
}

void RoutineCore::Run() {
  auto keep = shared_from_this();
  running = true;
  root.resume();
  running = false;
  if (stopped) DestroyFrames();
}

void RoutineCore::Stop() {
  if (stopped || done) {
    stopped = true;
    return;
  }
  stopped = true;
  if (!running) DestroyFrames();
}

void RoutineCore::DestroyFrames() {
  if (auto r = std::exchange(root, {})) r.destroy();  // nested routines go with their callers
}

RoutineHandle StartDetachedRoutine(Routine routine) {
  auto core = RoutineCore::Make();
  auto h = routine.Release();
  if (!h) return {};
  h.promise().core = core;
  core->root = h;
  core->Run();
  return RoutineHandle(core);
}

namespace {
// The run's (engine/RunState.hpp): a handler a test sets ends with its engine.
struct UnobservedErrorHandler {
  Tasks::ErrorHandler handler;
};
Tasks::ErrorHandler& Handler() { return RunSlot<UnobservedErrorHandler>().handler; }
}  // namespace

void Tasks::SetUnobservedErrorHandler(ErrorHandler handler) { Handler() = std::move(handler); }

std::string Tasks::Describe(std::exception_ptr error) {
  try {
    std::rethrow_exception(std::move(error));
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

void Tasks::ReportUnobserved(const std::exception_ptr& error) {
  if (!error) return;
  try {
    std::rethrow_exception(error);
  } catch (const OperationCanceledException&) {
    return;  // cancelling is how a level's routines end: not a failure
  } catch (...) {
  }
  if (Handler()) {
    Handler()(error);
    return;
  }
  Log::Error("Unobserved task error: " + Describe(error));
}

}  // namespace engine
