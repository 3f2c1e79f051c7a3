#pragma once
// An action: something the player does (point, click, navigate), fed by the bindings of its map.
//
// - Value: started and performed when a binding first actuates, performed again on every change
//   while any binding stays actuated (a binding coming to rest meanwhile is performed with its
//   rest value), canceled when the last one comes to rest.
// - Button: started and performed once per press (the press point is 0.5), canceled at release.
// - PassThrough: performed on every change of any bound control, nothing else.
// Disabling an action in progress cancels it with the value its binding reads at rest.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.hpp"
#include "engine/input/actions/CallbackContext.hpp"
#include "engine/input/actions/InputBinding.hpp"
#include "engine/input/actions/InputValue.hpp"

namespace engine::input {

class InputActionMap;

enum class InputActionType { Value, Button, PassThrough };

const char* InputActionTypeName(InputActionType type);
// False for a name that is not a type.
bool ParseInputActionType(std::string_view text, InputActionType& out);

class InputAction {
 public:
  InputAction(InputActionMap& map, std::string name, InputActionType type, std::string id);
  InputAction(const InputAction&) = delete;
  InputAction& operator=(const InputAction&) = delete;

  const std::string& Name() const { return name_; }
  const std::string& Id() const { return id_; }
  // "map/action".
  std::string FullName() const;
  InputActionType Type() const { return type_; }
  InputActionMap& ActionMap() const { return *map_; }
  // The map's bindings of this action, composites and their parts included, in map order.
  std::vector<const InputBinding*> Bindings() const;

  // As authored; kept for whoever reads the asset.
  std::string expectedControlType;
  std::string processors;
  std::string interactions;

  bool Enabled() const { return phase_ != InputActionPhase::Disabled; }
  void Enable();
  void Disable();
  InputActionPhase Phase() const { return phase_; }
  bool InProgress() const {
    return phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed;
  }
  // The latest value while in progress (always the latest for pass-through); T{} otherwise.
  template <class T>
  T ReadValue() const {
    if (!InProgress() && type_ != InputActionType::PassThrough) return T{};
    return value_.As<T>([this] { return "Input action '" + FullName() + "'"; });
  }
  InputControl* ActiveControl() const { return control_; }

  Event<const CallbackContext&> started;
  Event<const CallbackContext&> performed;
  Event<const CallbackContext&> canceled;

  // ---- for the action map ----
  struct Source {
    int binding = -1;
    const InputControl* control = nullptr;  // null for a composite
    bool operator==(const Source&) const = default;
  };
  void Process(Source source, InputControl* control, InputValue value, float magnitude,
               double time);
  void SetEnabledFlag(bool on);
  // Cancels an action in progress; `rest` is what its latest binding reads at rest.
  void CancelInProgress(InputValue rest, double time);
  Source LatestSource() const { return source_; }

 private:
  void Raise(const Event<const CallbackContext&>& event, InputActionPhase phase, double time);
  bool IsActuated(Source s) const;
  void Forget(Source s);

  InputActionMap* map_;
  std::string name_;
  std::string id_;
  InputActionType type_;
  InputActionPhase phase_ = InputActionPhase::Disabled;
  std::vector<Source> actuated_;
  InputValue value_;
  InputControl* control_ = nullptr;
  Source source_;
};

}  // namespace engine::input
