#pragma once
// The value an action hands to its callbacks: a control's value, or whatever a composite made
// (a direction, a pointer sample), read back as the type the caller expects.
#include <cstddef>
#include <cstring>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>

#include "engine/input/actions/InputControl.hpp"

namespace engine::input {

namespace detail {
// One address per type: what a composite value is tagged with.
template <class T>
inline constexpr char kCompositeTypeTag = 0;
}  // namespace detail

// What a composite made, kept in place: a plain value (copied byte for byte) of up to
// kCapacity bytes, tagged with its type. Pointer samples flow through every frame a finger
// moves, so a value never goes to the heap.
class CompositeValue {
 public:
  static constexpr std::size_t kCapacity = 64;

  CompositeValue() = default;
  template <class T, class = std::enable_if_t<!std::is_same_v<std::decay_t<T>, CompositeValue>>>
  CompositeValue(const T& value)  // NOLINT(google-explicit-constructor): composites return values
      : type_(&detail::kCompositeTypeTag<T>) {
    static_assert(std::is_trivially_copyable_v<T>, "a composite's value is copied as bytes");
    static_assert(sizeof(T) <= kCapacity, "a composite's value must fit its fixed storage");
    static_assert(alignof(T) <= alignof(std::max_align_t), "a composite's value is over-aligned");
    std::memcpy(bytes_, &value, sizeof(T));
  }

  bool has_value() const { return type_ != nullptr; }  // NOLINT(readability-identifier-naming)
  // The value when it is a T, or null.
  template <class T>
  const T* Get() const {
    if (type_ != &detail::kCompositeTypeTag<T>) return nullptr;
    return std::launder(reinterpret_cast<const T*>(bytes_));
  }

 private:
  alignas(std::max_align_t) unsigned char bytes_[kCapacity]{};
  const void* type_ = nullptr;
};

struct InputValue {
  bool hasControlValue = false;
  ControlValue control;
  CompositeValue composite;

  static InputValue Of(const ControlValue& v) {
    InputValue out;
    out.hasControlValue = true;
    out.control = v;
    return out;
  }
  static InputValue Of(const CompositeValue& v) {
    InputValue out;
    out.composite = v;
    return out;
  }
  bool Empty() const { return !hasControlValue && !composite.has_value(); }

  // An empty value reads as T{}. A type that does not fit throws std::invalid_argument, its
  // message starting with who() (asked for only then, so reads cost no text).
  template <class T, class Who>
  T As(Who&& who) const {
    if (composite.has_value()) {
      if (const T* p = composite.template Get<T>()) return *p;
      throw std::invalid_argument(who() + ": the composite's value is not of the type asked for (" +
                                  typeid(T).name() + ")");
    }
    if (!hasControlValue) return T{};
    if constexpr (std::is_same_v<T, bool>) {
      return control.Magnitude() >= InputControl::kPressPoint;
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
      return static_cast<T>(control.AsFloat());
    } else if constexpr (std::is_same_v<T, int>) {
      return control.AsInt();
    } else if constexpr (std::is_same_v<T, Vec2>) {
      return control.AsVector2();
    } else if constexpr (std::is_same_v<T, Vec3>) {
      return control.AsVector3();
    } else if constexpr (std::is_same_v<T, Quat>) {
      return control.AsQuaternion();
    } else {
      throw std::invalid_argument(who() + ": a " + ControlTypeName(control.type) +
                                  " control cannot be read as " + typeid(T).name());
    }
  }
};

}  // namespace engine::input
