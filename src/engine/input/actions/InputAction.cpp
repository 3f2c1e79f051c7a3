#include "engine/input/actions/InputAction.hpp"

#include <algorithm>

#include "engine/Log.hpp"
#include "engine/input/actions/InputActionMap.hpp"
#include "engine/input/actions/InputControlPath.hpp"

namespace engine::input {

const char* InputActionTypeName(InputActionType type) {
  switch (type) {
    case InputActionType::Value:
      return "Value";
    case InputActionType::Button:
      return "Button";
    case InputActionType::PassThrough:
      return "PassThrough";
  }
  return "Unknown";
}

bool ParseInputActionType(std::string_view text, InputActionType& out) {
  for (auto t : {InputActionType::Value, InputActionType::Button, InputActionType::PassThrough})
    if (InputControlPath::EqualNoCase(text, InputActionTypeName(t))) {
      out = t;
      return true;
    }
  return false;
}

InputAction::InputAction(InputActionMap& map, std::string name, InputActionType type,
                         std::string id)
    : map_(&map), name_(std::move(name)), id_(std::move(id)), type_(type) {}

std::string InputAction::FullName() const { return map_->Name() + "/" + name_; }

// Matches on the action's name, ignoring case, or on its exact id when it has one.
std::vector<const InputBinding*> InputAction::Bindings() const {
  std::vector<const InputBinding*> out;
  const auto& all = map_->Bindings();
  for (std::size_t i = 0; i < all.size(); ++i) {
    const InputBinding& b = all[i];
    // Parts carry the action of their composite.
    const InputBinding* owner = &b;
    // Walks back to the nearest earlier composite: with a composite at 2 and parts at 3 and 4, the
    // part at 4 tries 3, then takes 2. This relies on parts following their composite in the map.
    if (b.isPartOfComposite)
      for (std::size_t j = i; j-- > 0;)
        if (all[j].isComposite) {
          owner = &all[j];
          break;
        }
    if (InputControlPath::EqualNoCase(owner->action, name_) ||
        (!id_.empty() && owner->action == id_))
      out.push_back(&b);
  }
  return out;
}

void InputAction::Enable() { map_->EnableAction(*this); }
void InputAction::Disable() { map_->DisableAction(*this); }

// Raises no callback itself. An action in progress has to go through CancelInProgress first, since
// once the phase is Disabled that call does nothing.
void InputAction::SetEnabledFlag(bool on) {
  if (on == Enabled()) return;
  phase_ = on ? InputActionPhase::Waiting : InputActionPhase::Disabled;
  actuated_.clear();
  if (!on) {
    value_ = {};
    control_ = nullptr;
    source_ = {};
  }
}

bool InputAction::IsActuated(Source s) const {
  return std::find(actuated_.begin(), actuated_.end(), s) != actuated_.end();
}

void InputAction::Forget(Source s) { std::erase(actuated_, s); }

void InputAction::Process(Source source, InputControl* control, InputValue value, float magnitude,
                          double time) {
  if (!Enabled()) return;
  auto keep = [&] {
    value_ = value;
    control_ = control;
    source_ = source;
  };
  switch (type_) {
    case InputActionType::PassThrough:
      keep();
      phase_ = InputActionPhase::Performed;
      Raise(performed, InputActionPhase::Performed, time);
      return;
    case InputActionType::Value: {
      bool was = IsActuated(source);
      if (magnitude > 0) {
        if (!was) actuated_.push_back(source);
        keep();
        if (phase_ == InputActionPhase::Waiting) {
          phase_ = InputActionPhase::Started;
          Raise(started, InputActionPhase::Started, time);
          if (phase_ != InputActionPhase::Started) return;  // a callback disabled us
        }
        phase_ = InputActionPhase::Performed;
        Raise(performed, InputActionPhase::Performed, time);
        return;
      }
      if (!was) return;  // a binding at rest that never actuated says nothing
      Forget(source);
      keep();
      if (!actuated_.empty()) {
        Raise(performed, InputActionPhase::Performed, time);
        return;
      }
      phase_ = InputActionPhase::Canceled;
      Raise(canceled, InputActionPhase::Canceled, time);
      if (phase_ == InputActionPhase::Canceled) phase_ = InputActionPhase::Waiting;
      return;
    }
    case InputActionType::Button: {
      bool was = IsActuated(source);
      if (magnitude >= InputControl::kPressPoint) {
        if (was) return;
        actuated_.push_back(source);
        if (phase_ != InputActionPhase::Waiting) return;  // already held through another binding
        keep();
        phase_ = InputActionPhase::Started;
        Raise(started, InputActionPhase::Started, time);
        if (phase_ != InputActionPhase::Started) return;
        phase_ = InputActionPhase::Performed;
        Raise(performed, InputActionPhase::Performed, time);
        return;
      }
      if (!was) return;
      Forget(source);
      if (!actuated_.empty()) return;
      keep();
      phase_ = InputActionPhase::Canceled;
      Raise(canceled, InputActionPhase::Canceled, time);
      if (phase_ == InputActionPhase::Canceled) phase_ = InputActionPhase::Waiting;
      return;
    }
  }
}

void InputAction::CancelInProgress(InputValue rest, double time) {
  if (!InProgress()) return;
  actuated_.clear();
  value_ = rest;
  phase_ = InputActionPhase::Canceled;
  Raise(canceled, InputActionPhase::Canceled, time);
  if (phase_ == InputActionPhase::Canceled) phase_ = InputActionPhase::Waiting;
}

void InputAction::Raise(const Event<const CallbackContext&>& event, InputActionPhase phase,
                        double time) {
  if (event.Empty()) return;
  // Keep the value alive even if a callback moves the action on.
  InputValue value = value_;
  // The context points at the local copy, so a callback must not keep the context beyond its own
  // call.
  CallbackContext context(*this, control_, phase, time, value);
  // One failing callback must not stop the input of the whole frame.
  try {
    event.Invoke(context);
  } catch (const std::exception& e) {
    Log::Error("Input action '" + FullName() + "': " + InputActionPhaseName(phase) +
               " callback failed: " + e.what());
  } catch (...) {
    Log::Error("Input action '" + FullName() + "': " + InputActionPhaseName(phase) +
               " callback failed");
  }
}

}  // namespace engine::input
