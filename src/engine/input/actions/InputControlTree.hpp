#pragma once
// The controls of every input device, kept current one event at a time: each pointer or key
// event the input system raises updates the controls it touches, then `changed` reports them
// with the event's time stamp. Action maps listen here, so a press and a release inside one
// frame still reach them as two changes, in order.
//
// The touchscreen has ten touch slots, "touch0" to "touch9": a finger takes the lowest free
// slot when it lands and keeps it until it lifts.
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Event.hpp"
#include "engine/input/Key.hpp"
#include "engine/input/actions/InputControl.hpp"

namespace engine {
class InputSystem;
struct PointerEvent;
struct KeyEvent;
}  // namespace engine

namespace engine::input {

struct InputControlChange {
  InputDevice* device = nullptr;
  std::vector<InputControl*> controls;  // those whose value changed
  double time = 0;                      // the event's time stamp, seconds
};

class InputControlTree : public std::enable_shared_from_this<InputControlTree> {
 public:
  static constexpr int kTouchSlots = 10;

  // The tree of the running engine's input system, made on first use; null without one.
  static std::shared_ptr<InputControlTree> Current();

  explicit InputControlTree(InputSystem& input);
  InputControlTree(const InputControlTree&) = delete;
  InputControlTree& operator=(const InputControlTree&) = delete;

  std::vector<InputDevice*> Devices() const;
  const std::vector<InputControl*>& Controls(const InputDevice& device) const;
  InputControl* FindControl(const InputDevice& device, std::string_view name) const;
  // Goes up whenever a device (and so a set of controls) is added.
  int Version() const { return version_; }

  Event<const InputControlChange&> changed;

 private:
  struct DeviceControls {
    InputDevice* device = nullptr;
    std::vector<std::unique_ptr<InputControl>> owned;
    std::vector<InputControl*> list;
    std::map<std::string, InputControl*, std::less<>> byName;
    std::map<Key, InputControl*> byKey;
    int slotTouchId[kTouchSlots] = {};
    bool slotBusy[kTouchSlots] = {};
  };

  void Connect(InputSystem& input);
  void AddDevice(InputDevice& device);
  void BuildControls(DeviceControls& d);
  void SeedFromDevice(DeviceControls& d);
  DeviceControls* Find(const InputDevice& device) const;
  InputControl* Control(DeviceControls& d, std::string_view name) const;
  void OnPointer(const PointerEvent& e);
  void OnKey(const KeyEvent& e);
  void Set(DeviceControls& d, std::string_view name, const ControlValue& v,
           std::vector<InputControl*>& out) const;
  void Raise(DeviceControls& d, const std::vector<InputControl*>& changedControls, double time);

  InputSystem* input_;
  std::vector<std::unique_ptr<DeviceControls>> devices_;
  int version_ = 0;
  std::vector<InputControl*> changedScratch_;  // the controls an event changed (kept)
  InputControlChange change_;
};

}  // namespace engine::input
