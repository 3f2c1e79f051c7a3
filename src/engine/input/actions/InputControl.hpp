#pragma once
// One named control of an input device ("leftButton", "touch0/position") with its current value.
// Actions bind to controls by path; the control tree keeps the values up to date, event by event.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.hpp"
#include "engine/input/InputDevice.hpp"

namespace engine::input {

enum class ControlType { Button, Axis, Integer, Vector2, Vector3, Quaternion };

const char* ControlTypeName(ControlType type);

// A control's value: one float for buttons and axes, an int for integers, up to four floats for
// vectors and quaternions.
struct ControlValue {
  ControlType type = ControlType::Axis;
  Vec4 v;
  int i = 0;

  static ControlValue Button(float f) { return {ControlType::Button, {f, 0, 0, 0}, 0}; }
  static ControlValue Axis(float f) { return {ControlType::Axis, {f, 0, 0, 0}, 0}; }
  static ControlValue Integer(int n) {
    return {ControlType::Integer, {static_cast<float>(n), 0, 0, 0}, n};
  }
  static ControlValue Vector2(Vec2 p) { return {ControlType::Vector2, {p.x, p.y, 0, 0}, 0}; }
  static ControlValue Vector3(Vec3 p) { return {ControlType::Vector3, {p.x, p.y, p.z, 0}, 0}; }
  static ControlValue Quaternion(Quat q) {
    return {ControlType::Quaternion, {q.x, q.y, q.z, q.w}, 0};
  }
  // The value of this type that every control starts from and rests at.
  static ControlValue Zero(ControlType type);

  // How far the control is actuated: the absolute value of a scalar, the length of a vector;
  // quaternions always read 0.
  float Magnitude() const;
  bool operator==(const ControlValue& o) const;

  float AsFloat() const { return type == ControlType::Integer ? static_cast<float>(i) : v.x; }
  int AsInt() const { return type == ControlType::Integer ? i : static_cast<int>(v.x); }
  Vec2 AsVector2() const { return {v.x, v.y}; }
  Vec3 AsVector3() const { return {v.x, v.y, v.z}; }
  Quat AsQuaternion() const { return {v.x, v.y, v.z, v.w}; }
};

class InputControl {
 public:
  // The threshold at which a button counts as pressed.
  static constexpr float kPressPoint = 0.5f;

  // name: the path below the device, segments joined with '/' ("touch3/position").
  // resets: whether the value returns to zero when the device goes quiet (buttons, pressure);
  // positions and ids keep their last value.
  InputControl(InputDevice& device, std::string name, ControlType type,
               std::vector<std::string> usages = {}, bool resets = true);
  InputControl(const InputControl&) = delete;
  InputControl& operator=(const InputControl&) = delete;

  InputDevice& Device() const { return *device_; }
  const std::string& Name() const { return name_; }
  // "/Mouse/leftButton": the device's name, then the control's.
  std::string Path() const;
  const std::vector<std::string>& Segments() const { return segments_; }
  ControlType Type() const { return type_; }
  const std::vector<std::string>& Usages() const { return usages_; }
  bool HasUsage(std::string_view usage) const;

  const ControlValue& Value() const { return value_; }
  // What the control reads once the device is at rest (every button up, no pressure).
  ControlValue RestValue() const { return resets_ ? ControlValue::Zero(type_) : value_; }
  float Magnitude() const { return value_.Magnitude(); }
  bool IsPressed() const { return Magnitude() >= kPressPoint; }

  // Returns whether the value changed.
  bool Set(const ControlValue& value);

 private:
  InputDevice* device_;
  std::string name_;
  std::vector<std::string> segments_;
  ControlType type_;
  std::vector<std::string> usages_;
  bool resets_;
  ControlValue value_;
};

}  // namespace engine::input
