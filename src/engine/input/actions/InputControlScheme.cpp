#include "engine/input/actions/InputControlScheme.hpp"

#include "engine/input/actions/InputControlPath.hpp"

namespace engine::input {

namespace {
bool Present(const std::string& devicePath, const std::vector<InputDevice*>& devices) {
  // A device requirement names only the device: give it a control part so it parses as a path.
  InputControlPath path(devicePath + "/x");
  for (InputDevice* d : devices)
    if (d && path.MatchesDevice(*d)) return true;
  return false;
}
}  // namespace

bool InputControlScheme::SupportsDevices(const std::vector<InputDevice*>& devices) const {
  std::size_t i = 0;
  while (i < deviceRequirements.size()) {
    // One requirement and the alternatives that follow it.
    bool needed = false, met = false;
    std::size_t j = i;
    do {
      const auto& r = deviceRequirements[j];
      needed = needed || !r.isOptional;
      met = met || Present(r.controlPath, devices);
      ++j;
    } while (j < deviceRequirements.size() && deviceRequirements[j].isOR);
    if (needed && !met) return false;
    i = j;
  }
  return true;
}

}  // namespace engine::input
