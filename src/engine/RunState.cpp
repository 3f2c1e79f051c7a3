#include "engine/RunState.hpp"

#include <stdexcept>
#include <string>

#include "engine/Engine.hpp"

namespace engine {

RunState::RunState() = default;

RunState::~RunState() { Clear(); }

std::size_t RunState::NextKind() {
  // Numbers kinds of slot, not runs: the one counter that is the program's by nature.
  static std::atomic<std::size_t> next{0};
  const std::size_t kind = next.fetch_add(1);
  if (kind >= kMaxKinds)
    throw std::logic_error("RunState: more than " + std::to_string(kMaxKinds) +
                           " kinds of run state; raise RunState::kMaxKinds");
  return kind;
}

RunState::Slot* RunState::Insert(std::size_t kind, std::unique_ptr<Slot> made) {
  // Made before the lock: a slot's constructor may ask for other slots.
  std::lock_guard lock(mutex_);
  if (Slot* kept = slots_[kind].load(std::memory_order_acquire)) return kept;
  order_.push_back(kind);
  Slot* slot = made.release();
  slots_[kind].store(slot, std::memory_order_release);
  return slot;
}

std::size_t RunState::Size() const {
  std::lock_guard lock(mutex_);
  return order_.size();
}

void RunState::TakeFrom(RunState& other) {
  if (&other == this) return;
  std::scoped_lock lock(mutex_, other.mutex_);
  for (std::size_t kind : other.order_) {
    Slot* slot = other.slots_[kind].exchange(nullptr, std::memory_order_acq_rel);
    if (!slot) continue;
    if (slots_[kind].load(std::memory_order_acquire)) {
      delete slot;  // never happens in practice: an engine takes over before it makes any
      continue;
    }
    order_.push_back(kind);
    slots_[kind].store(slot, std::memory_order_release);
  }
  other.order_.clear();
}

void RunState::Clear() {
  for (;;) {
    Slot* slot = nullptr;
    {
      std::lock_guard lock(mutex_);
      if (order_.empty()) return;
      const std::size_t kind = order_.back();
      order_.pop_back();
      slot = slots_[kind].exchange(nullptr, std::memory_order_acq_rel);
    }
    // Outside the lock: the destructor may ask for slots (of this table too).
    delete slot;
  }
}

RunState& RunState::Current() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->State() : Waiting();
}

RunState& RunState::Waiting() {
  static auto* waiting = new RunState;  // never destroyed: see the header
  return *waiting;
}

}  // namespace engine
