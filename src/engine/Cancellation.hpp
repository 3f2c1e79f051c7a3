/*
 * Lets one side ask for work to stop and the other side notice by polling. A source and its tokens
 * share one atomic flag; Cancel sets it, and nothing interrupts a task that does not check its
 * token.
 */
#pragma once
// Cancellation sources and tokens for tasks and waits.
#include <atomic>
#include <exception>
#include <memory>

namespace engine {

class OperationCanceledException : public std::exception {
 public:
  const char* what() const noexcept override { return "The operation was canceled."; }
};

class CancellationToken {
 public:
  CancellationToken() = default;  // never cancelled
  // A default token has no flag and answers false; the acquire load pairs with the release store
  // in Cancel.
  bool IsCancellationRequested() const { return flag_ && flag_->load(std::memory_order_acquire); }
  bool CanBeCanceled() const { return static_cast<bool>(flag_); }
  void ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledException();
  }
  static CancellationToken None() { return {}; }

 private:
  friend class CancellationTokenSource;
  explicit CancellationToken(std::shared_ptr<std::atomic<bool>> f) : flag_(std::move(f)) {}
  std::shared_ptr<std::atomic<bool>> flag_;
};

class CancellationTokenSource {
 public:
  CancellationTokenSource() : flag_(std::make_shared<std::atomic<bool>>(false)) {}
  void Cancel() { flag_->store(true, std::memory_order_release); }
  bool IsCancellationRequested() const { return flag_->load(std::memory_order_acquire); }
  CancellationToken Token() const { return CancellationToken(flag_); }

 private:
  // Shared ownership keeps tokens usable after their source is gone. The flag never goes back to
  // false, so a new round needs a new source.
  std::shared_ptr<std::atomic<bool>> flag_;
};

}  // namespace engine
