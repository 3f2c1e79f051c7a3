#pragma once
// A pen: position, tip, pressure, and tilt and twist when the hardware reports them.
#include "engine/Math.hpp"
#include "engine/input/ButtonControl.hpp"
#include "engine/input/InputDevice.hpp"
#include "engine/input/PointerEvent.hpp"

namespace engine {

class Pen : public InputDevice {
 public:
  Pen(int id, std::string name) : InputDevice(DeviceKind::Pen, std::move(name), id) {}

  Vec2 Position() const { return position_; }
  const ButtonControl& Tip() const { return tip_; }
  float Pressure() const { return pressure_; }
  bool HasTilt() const { return hasTilt_; }  // the latest sample carried a tilt
  Vec2 Tilt() const { return tilt_; }
  float Twist() const { return twist_; }

  void NewFrame() override { tip_.NewFrame(); }

 private:
  friend class InputSystem;
  // False for a tip press while down or a lift while up.
  bool Apply(PointerEvent& e);

  Vec2 position_;
  ButtonControl tip_;
  float pressure_ = 0;
  bool hasTilt_ = false;
  Vec2 tilt_;
  float twist_ = 0;
};

}  // namespace engine
