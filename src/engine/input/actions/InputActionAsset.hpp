#pragma once
// A set of action maps with their control schemes, as one description (JSON) authors them:
//
//   {"name": "...", "maps": [{"name": "...", "id": "...",
//       "actions": [{"name": "...", "type": "Value|Button|PassThrough", "id": "...",
//                    "expectedControlType": "", "processors": "", "interactions": ""}],
//       "bindings": [{"name": "", "id": "", "path": "<Mouse>/leftButton", "groups": "Mouse",
//                     "action": "...", "isComposite": false, "isPartOfComposite": false,
//                     "interactions": "", "processors": ""}]}],
//    "controlSchemes": [{"name": "Mouse", "bindingGroup": "Mouse",
//       "devices": [{"devicePath": "<Mouse>", "isOptional": false, "isOR": false}]}]}
//
// Ids may be left out; each map, action and binding then gets one of its own. The binding
// mask and the device list set here apply to every map.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/actions/InputActionMap.hpp"
#include "engine/input/actions/InputControlScheme.hpp"

namespace engine::input {

class InputActionAsset {
 public:
  explicit InputActionAsset(std::string name = {});
  InputActionAsset(const InputActionAsset&) = delete;
  InputActionAsset& operator=(const InputActionAsset&) = delete;

  // Throws std::invalid_argument naming the asset, the key and what was wrong.
  static std::unique_ptr<InputActionAsset> FromJson(std::string_view json);

  const std::string& Name() const { return name_; }
  InputActionMap& AddActionMap(std::string name, std::string id = {});
  const std::vector<std::unique_ptr<InputActionMap>>& ActionMaps() const { return maps_; }
  InputActionMap* FindActionMap(std::string_view nameOrId) const;
  // "map/action", an action's name (first map that has it) or its id; null when there is none.
  InputAction* FindAction(std::string_view nameOrId) const;
  std::vector<InputAction*> Actions() const;
  bool Contains(const InputAction& action) const;
  // The first binding matching the mask: its index among its action's bindings, and the action;
  // -1 (and null) when none matches.
  int FindBinding(const InputBinding& mask, InputAction*& action) const;

  void AddControlScheme(InputControlScheme scheme);
  const std::vector<InputControlScheme>& ControlSchemes() const { return schemes_; }
  // -1 when there is none of that name.
  int FindControlSchemeIndex(std::string_view name) const;

  const std::optional<InputBinding>& BindingMask() const { return bindingMask_; }
  void SetBindingMask(std::optional<InputBinding> mask);
  const std::optional<std::vector<InputDevice*>>& Devices() const { return devices_; }
  void SetDevices(std::optional<std::vector<InputDevice*>> devices);

  void Enable();
  void Disable();
  bool Enabled() const;

 private:
  std::string name_;
  std::vector<std::unique_ptr<InputActionMap>> maps_;
  std::vector<InputControlScheme> schemes_;
  std::optional<InputBinding> bindingMask_;
  std::optional<std::vector<InputDevice*>> devices_;
};

}  // namespace engine::input
