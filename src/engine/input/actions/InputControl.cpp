/*
 * Holds a control's typed value and the rules for zero, actuation and change. The control tree
 * feeds events through Set, whose result decides whether a control is reported as changed;
 * composites compare controls by Magnitude.
 */
#include "engine/input/actions/InputControl.hpp"

#include <algorithm>
#include <cmath>

#include "engine/input/actions/InputControlPath.hpp"

namespace engine::input {

const char* ControlTypeName(ControlType type) {
  switch (type) {
    case ControlType::Button:
      return "Button";
    case ControlType::Axis:
      return "Axis";
    case ControlType::Integer:
      return "Integer";
    case ControlType::Vector2:
      return "Vector2";
    case ControlType::Vector3:
      return "Vector3";
    case ControlType::Quaternion:
      return "Quaternion";
  }
  return "Unknown";
}

ControlValue ControlValue::Zero(ControlType type) {
  ControlValue z;
  z.type = type;
  // A resting quaternion is the identity rotation, (0, 0, 0, 1); four zeros would not describe a
  // rotation.
  if (type == ControlType::Quaternion) z.v.w = 1;
  return z;
}

float ControlValue::Magnitude() const {
  switch (type) {
    case ControlType::Button:
    case ControlType::Axis:
      return std::fabs(v.x);
    case ControlType::Integer:
      return static_cast<float>(std::abs(i));
    case ControlType::Vector2:
      return std::sqrt(v.x * v.x + v.y * v.y);
    case ControlType::Vector3:
      return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    case ControlType::Quaternion:
      return 0;
  }
  return 0;
}

bool ControlValue::operator==(const ControlValue& o) const {
  return type == o.type && i == o.i && v.x == o.v.x && v.y == o.v.y && v.z == o.v.z && v.w == o.v.w;
}

// segments_ is split from name_, not from the moved-from parameter, which relies on name_ being
// declared before segments_ in the class.
InputControl::InputControl(InputDevice& device, std::string name, ControlType type,
                           std::vector<std::string> usages, bool resets)
    : device_(&device),
      name_(std::move(name)),
      segments_(InputControlPath::Split(name_)),
      type_(type),
      usages_(std::move(usages)),
      resets_(resets),
      value_(ControlValue::Zero(type)) {}

std::string InputControl::Path() const { return "/" + device_->Name() + "/" + name_; }

bool InputControl::HasUsage(std::string_view usage) const {
  return std::any_of(usages_.begin(), usages_.end(),
                     [&](const std::string& u) { return InputControlPath::EqualNoCase(u, usage); });
}

bool InputControl::Set(const ControlValue& value) {
  ControlValue next = value;
  // The control's own type wins over the caller's, without converting the payload. It is set
  // before the comparison, so Axis(1) on a Button already at 1 counts as no change.
  next.type = type_;
  if (next == value_) return false;
  value_ = next;
  return true;
}

}  // namespace engine::input
