#pragma once
// What one run keeps outside its scenes: singletons' handles, installed services, caches, the
// random generator, the calendar's offset. Each kind is a slot in the current engine's table,
// made the first time it is asked for and destroyed with the engine, newest first, so a second
// engine in the same process starts from nothing.
//
// With no engine running, slots live in a waiting table; the next engine takes them over (as it
// does the scenes and templates registered before it) and they end with that engine. A pure
// helper run outside any engine therefore works as it always did, and nothing it leaves behind
// outlives the engine after it.
//
// Reading a slot is safe from any thread (an atomic load); making one takes a lock. What is in
// a slot is the slot's own business: only the main-thread dispatcher's queue is shared with
// other threads. Destroying slots happens on the main thread at the engine's end.
#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "engine/Event.hpp"
#include "engine/Ref.hpp"

namespace engine {

class RunState {
 public:
  // Kinds of slot in the whole program (each slot type is one kind, numbered at its first use).
  static constexpr std::size_t kMaxKinds = 512;

  RunState();
  ~RunState();
  RunState(const RunState&) = delete;
  RunState& operator=(const RunState&) = delete;

  // The slot of type T, value-initialised on first use.
  template <class T>
  T& Get() {
    const std::size_t kind = KindOf<T>();
    if (Slot* s = slots_[kind].load(std::memory_order_acquire))
      return static_cast<Held<T>*>(s)->value;
    return static_cast<Held<T>*>(Insert(kind, std::make_unique<Held<T>>()))->value;
  }
  // The slot of type T when it was made, else null; never makes one.
  template <class T>
  T* Find() const {
    Slot* s = slots_[KindOf<T>()].load(std::memory_order_acquire);
    return s ? &static_cast<Held<T>*>(s)->value : nullptr;
  }
  std::size_t Size() const;

  // Moves every slot of other this table has not got into this one, after its own.
  void TakeFrom(RunState& other);
  // Destroys every slot, the newest first. A slot a destructor asks for meanwhile is made again
  // and goes in the same call.
  void Clear();

  // The current engine's table; with no engine running, the waiting one.
  static RunState& Current();
  // What is made while no engine runs; the next engine takes it over. Never destroyed, so a
  // slot asked for during the program's exit still finds its table.
  static RunState& Waiting();

 private:
  struct Slot {
    virtual ~Slot() = default;
  };
  template <class T>
  struct Held final : Slot {
    T value{};
  };
  static std::size_t NextKind();
  template <class T>
  static std::size_t KindOf() {
    static const std::size_t kind = NextKind();
    return kind;
  }
  // Keeps the new slot unless another thread made one first; returns the one kept.
  Slot* Insert(std::size_t kind, std::unique_ptr<Slot> made);

  std::array<std::atomic<Slot*>, kMaxKinds> slots_{};
  mutable std::mutex mutex_;        // guards order_ and the making of slots
  std::vector<std::size_t> order_;  // kinds in the order they were made
};

// The current run's slot of type T.
template <class T>
T& RunSlot() {
  return RunState::Current().Get<T>();
}

// A static handle to the one instance of T, held by the current run: a class declares
//   static constexpr engine::RunRef<T> Instance{};
// and callers use it as they would a Ref<T>. One per class T.
template <class T>
class RunRef {
 public:
  constexpr RunRef() = default;
  const RunRef& operator=(T* p) const {
    Slot().ref = p;
    return *this;
  }
  const RunRef& operator=(const Ref<T>& r) const {
    Slot().ref = r;
    return *this;
  }
  const RunRef& operator=(std::nullptr_t) const {
    Slot().ref = nullptr;
    return *this;
  }
  explicit operator bool() const { return static_cast<bool>(Slot().ref); }
  T* Get() const { return Slot().ref.Get(); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  operator Ref<T>() const { return Slot().ref; }  // NOLINT(google-explicit-constructor)
  bool operator==(const T* p) const { return Get() == p; }
  bool operator==(std::nullptr_t) const { return !Slot().ref; }

 private:
  struct Held {
    Ref<T> ref;
  };
  static Held& Slot() { return RunSlot<Held>(); }
};

// A static value of type T held by the current run, for a class's static field that callers
// read and write as a variable: static constexpr engine::RunValue<bool, Owner> Flag{};
// Key (the owning class, or a tag) tells apart fields of one type: two fields with the same T,
// Key and Initial are one slot. Each run starts from Initial, or T's default without one.
template <class T, class Key, auto... Initial>
class RunValue {
 public:
  constexpr RunValue() = default;
  template <class U>
  const RunValue& operator=(U&& v) const {
    Value() = std::forward<U>(v);
    return *this;
  }
  operator T&() const { return Value(); }  // NOLINT(google-explicit-constructor)
  // A value that tests as a bool (a handle, a function, an optional) tests through the proxy.
  explicit operator bool() const requires std::is_constructible_v<bool, const T&> {
    return static_cast<bool>(Value());
  }
  template <class... A>
  decltype(auto) operator()(A&&... args) const requires std::is_invocable_v<T&, A...> {
    return Value()(std::forward<A>(args)...);
  }
  T& operator*() const { return Value(); }
  T* operator->() const { return &Value(); }
  T& Value() const { return RunSlot<Held>().value; }

 private:
  struct Held {
    T value{Initial...};
  };
};

// A static std::optional<T> held by the current run, used as the optional itself; each run
// starts engaged with a value-initialised T (Engaged) or empty. Key tells fields apart.
template <class T, class Key, bool Engaged = true>
class RunOptional {
 public:
  constexpr RunOptional() = default;
  explicit operator bool() const { return Value().has_value(); }
  bool has_value() const { return Value().has_value(); }  // NOLINT(readability-identifier-naming)
  T& operator*() const { return *Value(); }
  T* operator->() const { return &*Value(); }
  template <class... Args>
  T& emplace(Args&&... args) const {  // NOLINT(readability-identifier-naming)
    return Value().emplace(std::forward<Args>(args)...);
  }
  void reset() const { Value().reset(); }  // NOLINT(readability-identifier-naming)
  std::optional<T>& Value() const { return RunSlot<Held>().value; }

 private:
  struct Held {
    std::optional<T> value = Engaged ? std::optional<T>(std::in_place) : std::nullopt;
  };
};

// A static event held by the current run, used as the event itself: its handlers and
// subscriptions end with the engine. Key tells apart events of one signature.
template <class Key, class... Args>
class RunEvent {
 public:
  using Handler = typename Event<Args...>::Handler;
  constexpr RunEvent() = default;
  Event<Args...>& Get() const { return RunSlot<Held>().event; }
  void Add(Handler h) const { Get().Add(std::move(h)); }
  bool Remove(const Handler& h) const { return Get().Remove(h); }
  void Clear() const { Get().Clear(); }
  [[nodiscard]] Subscription Subscribe(Handler h) const { return Get().Subscribe(std::move(h)); }
  const RunEvent& operator+=(Handler h) const {
    Get().Add(std::move(h));
    return *this;
  }
  const RunEvent& operator-=(const Handler& h) const {
    Get().Remove(h);
    return *this;
  }
  void Invoke(Args... args) const { Get().Invoke(args...); }
  void operator()(Args... args) const { Get().Invoke(args...); }
  std::size_t Count() const { return Get().Count(); }
  bool Empty() const { return Get().Empty(); }

 private:
  struct Held {
    Event<Args...> event;
  };
};

}  // namespace engine
