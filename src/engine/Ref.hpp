#pragma once
// Every engine object carries a small life block; a Ref<T> is a weak handle that tests
// false once its target is destroyed (the engine's null test). Main thread only.
#include <cstdint>
#include <type_traits>
#include <utility>

namespace engine {

struct LifeBlock {
  int refs = 1;  // the object itself holds one
  bool alive = true;
};

class EngineObject {
 public:
  EngineObject() : life_(new LifeBlock) {}
  virtual ~EngineObject() {
    life_->alive = false;
    if (--life_->refs == 0) delete life_;
  }
  EngineObject(const EngineObject&) = delete;
  EngineObject& operator=(const EngineObject&) = delete;
  LifeBlock* Life() const { return life_; }
  std::uint64_t InstanceId() const { return reinterpret_cast<std::uintptr_t>(life_); }

 private:
  LifeBlock* life_;  // shared with every Ref; freed by whoever lets go last
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}                                             // NOLINT
  Ref(T* p) : ptr_(p), life_(p ? p->Life() : nullptr) { Retain(); }  // NOLINT
  Ref(T& p) : Ref(&p) {}                                             // NOLINT
  Ref(const Ref& o) : ptr_(o.ptr_), life_(o.life_) { Retain(); }
  Ref(Ref&& o) noexcept
      : ptr_(std::exchange(o.ptr_, nullptr)), life_(std::exchange(o.life_, nullptr)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : ptr_(o.Raw()), life_(o.RawLife()) {  // NOLINT
    Retain();
  }
  ~Ref() { Release(); }
  Ref& operator=(const Ref& o) {
    if (this != &o) {
      Release();
      ptr_ = o.ptr_;
      life_ = o.life_;
      Retain();
    }
    return *this;
  }
  Ref& operator=(Ref&& o) noexcept {
    if (this != &o) {
      Release();
      ptr_ = std::exchange(o.ptr_, nullptr);
      life_ = std::exchange(o.life_, nullptr);
    }
    return *this;
  }
  Ref& operator=(std::nullptr_t) {
    Release();
    ptr_ = nullptr;
    life_ = nullptr;
    return *this;
  }

  bool Alive() const { return life_ && life_->alive; }
  explicit operator bool() const { return Alive(); }
  T* Get() const { return Alive() ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  // Same target (alive or not); a destroyed target compares equal to nullptr.
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  bool operator==(std::nullptr_t) const { return !Alive(); }
  // For conversions only: may point at a destroyed object.
  T* Raw() const { return ptr_; }
  LifeBlock* RawLife() const { return life_; }

  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(Get()));
  }

 private:
  void Retain() {
    if (life_) ++life_->refs;
  }
  void Release() {
    if (life_ && --life_->refs == 0) delete life_;
    life_ = nullptr;
  }
  T* ptr_ = nullptr;
  LifeBlock* life_ = nullptr;
};

}  // namespace engine
