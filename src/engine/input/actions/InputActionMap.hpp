#pragma once
// A named set of actions and their bindings. While any of its actions is enabled the map
// listens to the control tree, and on every change of a bound control it evaluates that
// binding (a composite as a whole) and passes the result to the binding's action.
//
// Which bindings count is decided when the map resolves them: a binding passes when it matches
// the asset's binding mask and the map's own, and only controls of the chosen devices (the
// map's list, else the asset's, else every device) are bound. Masks, device lists and new
// devices make the map resolve again.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/actions/InputAction.hpp"
#include "engine/input/actions/InputBinding.hpp"
#include "engine/input/actions/InputBindingComposite.hpp"

namespace engine::input {

class InputActionAsset;
class InputControlTree;
struct InputControlChange;

class InputActionMap {
 public:
  explicit InputActionMap(std::string name, std::string id = {});
  ~InputActionMap();
  InputActionMap(const InputActionMap&) = delete;
  InputActionMap& operator=(const InputActionMap&) = delete;

  const std::string& Name() const { return name_; }
  const std::string& Id() const { return id_; }
  InputActionAsset* Asset() const { return asset_; }

  // Names are unique within a map: a second action of the same name throws std::invalid_argument.
  InputAction& AddAction(std::string name, InputActionType type, std::string id = {});
  // b.action names the action (or holds its id); parts follow their composite.
  InputBinding& AddBinding(InputBinding b);
  const std::vector<std::unique_ptr<InputAction>>& Actions() const { return actions_; }
  // By name or id; null when there is none.
  InputAction* FindAction(std::string_view nameOrId) const;
  const std::vector<InputBinding>& Bindings() const { return bindings_; }

  const std::optional<InputBinding>& BindingMask() const { return bindingMask_; }
  void SetBindingMask(std::optional<InputBinding> mask);
  const std::optional<std::vector<InputDevice*>>& Devices() const { return devices_; }
  void SetDevices(std::optional<std::vector<InputDevice*>> devices);

  void Enable();
  void Disable();
  // Every action enabled.
  bool Enabled() const;

  // Controls each binding resolved to, by binding index (composites: the union of their parts).
  // Empty for a binding that is masked off or matched nothing.
  std::vector<InputControl*> BoundControls(int bindingIndex);

  // ---- for actions and the asset ----
  void EnableAction(InputAction& action);
  void DisableAction(InputAction& action);
  void SetAsset(InputActionAsset* asset) { asset_ = asset; }
  // Bindings, masks or devices changed: resolve again before the next change is handled.
  void Invalidate();
  void OnControlsChanged(const InputControlChange& change);

 private:
  struct Resolved {
    int binding = -1;
    InputAction* action = nullptr;
    std::vector<InputControl*> controls;
    std::unique_ptr<InputBindingComposite> composite;
    std::vector<std::vector<InputControl*>> parts;  // by part number - 1
  };

  bool AnyEnabled() const;
  void Listen(bool on);
  void Resolve();
  bool PassesMasks(const InputBinding& b) const;
  bool DeviceAllowed(const InputDevice& d) const;
  std::vector<InputControl*> ControlsFor(const std::string& path) const;
  InputAction* ActionOf(const InputBinding& b) const;
  const Resolved* ResolvedFor(int binding) const;
  InputValue RestValue(const InputAction& action) const;

  std::string name_;
  std::string id_;
  InputActionAsset* asset_ = nullptr;  // the asset that owns this map, if any
  std::vector<std::unique_ptr<InputAction>> actions_;
  std::vector<InputBinding> bindings_;
  std::optional<InputBinding> bindingMask_;
  std::optional<std::vector<InputDevice*>> devices_;

  std::shared_ptr<InputControlTree> tree_;  // while listening
  std::vector<Resolved> resolved_;
  bool dirty_ = true;
  int treeVersion_ = -1;
  unsigned generation_ = 0;  // goes up with every resolve
  std::set<std::string> reported_;
};

}  // namespace engine::input
