#pragma once
// Events with one argument (or none) that framework components raise and that listeners join
// either as authored wiring (kept for good) or at run time (added and removed by code).
// Authored listeners run first, then the run-time ones, each group in the order it was added.
#include <string>

#include "engine/Event.hpp"

namespace tovu {

template <class... Args>
class TovuEventHandle {
 public:
  using Listener = engine::Delegate<void(Args...)>;

  TovuEventHandle() = default;
  TovuEventHandle(const TovuEventHandle&) = delete;
  TovuEventHandle& operator=(const TovuEventHandle&) = delete;

  // Wiring made when the object is authored; RemoveAllListeners leaves it in place.
  void AddPersistentListener(Listener listener) { persistent_.Add(std::move(listener)); }

  void AddListener(Listener listener) { runtime_.Add(std::move(listener)); }
  // Removes the last run-time subscription equal to listener.
  bool RemoveListener(const Listener& listener) { return runtime_.Remove(listener); }
  // Every run-time listener; authored wiring stays.
  void RemoveAllListeners() { runtime_.Clear(); }

  void Invoke(Args... args) const {
    persistent_.Invoke(args...);
    runtime_.Invoke(args...);
  }

  std::size_t ListenerCount() const { return persistent_.Count() + runtime_.Count(); }

 private:
  engine::Event<Args...> persistent_;
  engine::Event<Args...> runtime_;
};

class TovuEventHandleBool : public TovuEventHandle<bool> {};
class TovuEventHandleFloat : public TovuEventHandle<float> {};
class TovuEventHandleString : public TovuEventHandle<const std::string&> {};

}  // namespace tovu
