#include "engine/Routine.hpp"

#include "engine/Log.hpp"
#include "engine/Task.hpp"

namespace engine {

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
  auto core = std::make_shared<RoutineCore>();
  auto h = routine.Release();
  if (!h) return {};
  h.promise().core = core;
  core->root = h;
  core->Run();
  return RoutineHandle(core);
}

namespace {
Tasks::ErrorHandler& Handler() {
  static Tasks::ErrorHandler handler;
  return handler;
}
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
