#pragma once
// The value an action hands to its callbacks: a control's value, or whatever a composite made
// (a direction, a pointer sample), read back as the type the caller expects.
#include <any>
#include <stdexcept>
#include <typeinfo>

#include "engine/input/actions/InputControl.hpp"

namespace engine::input {

struct InputValue {
  bool hasControlValue = false;
  ControlValue control;
  std::any composite;

  static InputValue Of(const ControlValue& v) {
    InputValue out;
    out.hasControlValue = true;
    out.control = v;
    return out;
  }
  static InputValue Of(std::any v) {
    InputValue out;
    out.composite = std::move(v);
    return out;
  }
  bool Empty() const { return !hasControlValue && !composite.has_value(); }

  // An empty value reads as T{}. A type that does not fit throws std::invalid_argument, its
  // message starting with who() (asked for only then, so reads cost no text).
  template <class T, class Who>
  T As(Who&& who) const {
    if (composite.has_value()) {
      if (const T* p = std::any_cast<T>(&composite)) return *p;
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
