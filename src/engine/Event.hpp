#pragma once
// Delegates that can be compared (object plus member function, or a free function),
// events that keep their subscribers in order, raise a snapshot, and add and remove
// atomically from any thread, and subscriptions that remove themselves when their owner ends.
#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

struct DelegateKey {
  const void* object = nullptr;
  std::array<unsigned char, 16> function{};
  std::uint64_t unique = 0;  // lambdas: each wrapped lambda is its own identity
  bool operator==(const DelegateKey&) const = default;
};

namespace detail {
inline std::uint64_t NextDelegateId() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}
template <class F>
DelegateKey KeyOf(const void* object, F fn) {
  static_assert(sizeof(F) <= 16, "member function pointer too large");
  DelegateKey k;
  k.object = object;
  std::memcpy(k.function.data(), &fn, sizeof(F));
  return k;
}
}  // namespace detail

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
 public:
  Delegate() = default;
  // A free function: equal to every other delegate of the same function.
  Delegate(R (*fn)(Args...)) : call_(fn), key_(detail::KeyOf(nullptr, fn)) {}  // NOLINT
  // Any other callable: equal only to copies of this delegate.
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Delegate> &&
                                              !std::is_same_v<std::decay_t<F>, R (*)(Args...)> &&
                                              !std::is_function_v<std::remove_reference_t<F>>>>
  Delegate(F&& f) : call_(std::forward<F>(f)) {  // NOLINT
    key_.unique = detail::NextDelegateId();
  }
  // Object plus member function.
  template <auto Method, class T>
  static Delegate Bind(T* object) {
    Delegate d;
    d.call_ = [object](Args... args) -> R {
      return (object->*Method)(std::forward<Args>(args)...);
    };
    d.key_ = detail::KeyOf(static_cast<const void*>(object), Method);
    return d;
  }
  template <class T, class M>
  static Delegate Member(T* object, M method) {
    Delegate d;
    d.call_ = [object, method](Args... args) -> R {
      return (object->*method)(std::forward<Args>(args)...);
    };
    d.key_ = detail::KeyOf(static_cast<const void*>(object), method);
    return d;
  }

  R operator()(Args... args) const { return call_(std::forward<Args>(args)...); }
  explicit operator bool() const { return static_cast<bool>(call_); }
  bool operator==(const Delegate& o) const { return key_ == o.key_; }
  const DelegateKey& Key() const { return key_; }

 private:
  std::function<R(Args...)> call_;
  DelegateKey key_;
};

// One subscription to an event, removed when this goes away or on Reset: an owner that keeps it
// as a member is never called after its end. The removal is the event's own (the last
// subscription equal to the handler); an event that ends first leaves nothing to remove. The
// event and its subscriptions end on the same thread.
class Subscription {
 public:
  Subscription() = default;
  Subscription(Subscription&& o) noexcept
      : event_(std::move(o.event_)), removal_(std::move(o.removal_)) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Reset();
      event_ = std::move(o.event_);
      removal_ = std::move(o.removal_);
    }
    return *this;
  }
  ~Subscription() { Reset(); }

  // Removes the subscription now (nothing when it is already gone).
  void Reset() {
    std::unique_ptr<Removal> removal = std::move(removal_);
    std::shared_ptr<void> event = std::exchange(event_, {}).lock();
    if (removal && event) removal->Remove();
  }
  // Whether it still stands: not reset, not moved from, and its event still exists.
  bool Active() const { return removal_ && !event_.expired(); }

 private:
  template <class... Args>
  friend class Event;
  struct Removal {
    virtual ~Removal() = default;
    virtual void Remove() = 0;
  };
  Subscription(std::weak_ptr<void> event, std::unique_ptr<Removal> removal)
      : event_(std::move(event)), removal_(std::move(removal)) {}
  std::weak_ptr<void> event_;  // expires with the event
  std::unique_ptr<Removal> removal_;
};

template <class... Args>
class Event {
 public:
  using Handler = Delegate<void(Args...)>;
  using List = std::vector<Handler>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  void Add(Handler h) {
    Update([&](List& l) { l.push_back(h); });
  }
  // Removes the last subscription equal to h; returns whether one was found.
  bool Remove(const Handler& h) {
    bool found = false;
    Update([&](List& l) {
      found = false;
      for (auto it = l.rbegin(); it != l.rend(); ++it)
        if (*it == h) {
          l.erase(std::next(it).base());
          found = true;
          break;
        }
    });
    return found;
  }
  void Clear() {
    Guard g(busy_);
    list_.reset();
  }
  // Adds h and returns what removes it again: keep it for as long as h may be called.
  [[nodiscard]] Subscription Subscribe(Handler h) {
    struct Removal final : Subscription::Removal {
      Removal(Event& e, Handler h) : event(e), handler(std::move(h)) {}
      void Remove() override { event.Remove(handler); }
      Event& event;
      Handler handler;
    };
    std::weak_ptr<void> anchor = Anchor();
    Add(h);
    return Subscription(std::move(anchor), std::make_unique<Removal>(*this, std::move(h)));
  }
  Event& operator+=(Handler h) {
    Add(std::move(h));
    return *this;
  }
  Event& operator-=(const Handler& h) {
    Remove(h);
    return *this;
  }

  // Raises to the subscribers present when the raise starts.
  void Invoke(Args... args) const {
    auto snapshot = Snapshot();
    if (!snapshot) return;
    for (const auto& h : *snapshot)
      if (h) h(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }
  std::size_t Count() const {
    auto s = Snapshot();
    return s ? s->size() : 0;
  }
  bool Empty() const { return Count() == 0; }

 private:
  // The handler chain is an immutable list swapped whole; the flag only guards the swap of
  // one pointer, never a handler call.
  struct Guard {
    explicit Guard(std::atomic_flag& f) : flag(f) {
      while (flag.test_and_set(std::memory_order_acquire))
        flag.wait(true, std::memory_order_relaxed);
    }
    ~Guard() {
      flag.clear(std::memory_order_release);
      flag.notify_one();
    }
    std::atomic_flag& flag;
  };
  std::shared_ptr<const List> Snapshot() const {
    Guard g(busy_);
    return list_;
  }
  template <class F>
  void Update(F&& change) {
    auto next = std::make_shared<List>();
    Guard g(busy_);
    if (list_) *next = *list_;
    change(*next);
    list_ = std::move(next);
  }
  // What subscriptions watch to know the event still exists; made with the first of them.
  std::weak_ptr<void> Anchor() {
    Guard g(busy_);
    if (!anchor_) anchor_ = std::make_shared<bool>(true);
    return anchor_;
  }
  mutable std::atomic_flag busy_;
  std::shared_ptr<const List> list_;
  std::shared_ptr<void> anchor_;  // last, so it expires first when the event ends
};

}  // namespace engine
