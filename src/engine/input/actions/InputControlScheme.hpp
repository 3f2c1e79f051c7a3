#pragma once
// A control scheme: a way to play (mouse, pen, touch), named by the binding group its bindings
// carry and the devices it needs. A requirement marked isOR is an alternative to the one before
// it; an optional one may be missing.
#include <string>
#include <vector>

#include "engine/input/InputDevice.hpp"

namespace engine::input {

struct InputControlScheme {
  struct DeviceRequirement {
    std::string controlPath;  // "<Mouse>"
    bool isOptional = false;
    bool isOR = false;
  };

  std::string name;
  std::string bindingGroup;
  std::vector<DeviceRequirement> deviceRequirements;

  // Whether every device the scheme requires is among these.
  bool SupportsDevices(const std::vector<InputDevice*>& devices) const;
};

}  // namespace engine::input
