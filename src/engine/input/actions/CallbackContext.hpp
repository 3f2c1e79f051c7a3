#pragma once
// What an action's started, performed and canceled callbacks receive: the action, the control
// that caused the change (and so its device), the phase, the input event's time stamp and the
// value.
#include <string>

#include "engine/input/InputDevice.hpp"
#include "engine/input/actions/InputValue.hpp"

namespace engine::input {

class InputAction;

enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

const char* InputActionPhaseName(InputActionPhase phase);

class CallbackContext {
 public:
  CallbackContext(InputAction& action, InputControl* control, InputActionPhase phase, double time,
                  const InputValue& value)
      : action_(&action), control_(control), phase_(phase), time_(time), value_(&value) {}

  InputAction& Action() const { return *action_; }
  // Null only when an action is canceled before any control moved it.
  InputControl* Control() const { return control_; }
  InputDevice* Device() const { return control_ ? &control_->Device() : nullptr; }
  InputActionPhase Phase() const { return phase_; }
  bool Started() const { return phase_ == InputActionPhase::Started; }
  bool Performed() const { return phase_ == InputActionPhase::Performed; }
  bool Canceled() const { return phase_ == InputActionPhase::Canceled; }
  // Seconds: the input event's own time stamp.
  double Time() const { return time_; }

  template <class T>
  T ReadValue() const {
    return value_->As<T>([this] { return Describe(); });
  }
  bool ReadValueAsButton() const { return ReadValue<bool>(); }

 private:
  std::string Describe() const;

  InputAction* action_;
  InputControl* control_;
  InputActionPhase phase_;
  double time_;
  const InputValue* value_;
};

}  // namespace engine::input
