#include "engine/input/actions/InputControlTree.hpp"

#include <string>
#include <utility>

#include "engine/Log.hpp"
#include "engine/RunState.hpp"
#include "engine/input/InputSystem.hpp"

namespace engine::input {

namespace {

struct KeyName {
  Key key;
  const char* name;
  const char* usage;
};

// The keys a binding can name. Enter submits and Escape cancels in every menu.
const std::vector<KeyName>& KeyNames() {
  static const std::vector<KeyName> keys = [] {
    std::vector<KeyName> k;
    k.reserve(64);
    static const char* letters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i",
                                    "j", "k", "l", "m", "n", "o", "p", "q", "r",
                                    "s", "t", "u", "v", "w", "x", "y", "z"};
    for (int i = 0; i < 26; ++i)
      k.push_back({KeyOfCharacter(static_cast<char>('a' + i)), letters[i], nullptr});
    static const char* digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    for (int i = 0; i < 10; ++i)
      k.push_back({KeyOfCharacter(static_cast<char>('0' + i)), digits[i], nullptr});
    k.push_back({Key::Up, "upArrow", nullptr});
    k.push_back({Key::Down, "downArrow", nullptr});
    k.push_back({Key::Left, "leftArrow", nullptr});
    k.push_back({Key::Right, "rightArrow", nullptr});
    k.push_back({Key::Space, "space", nullptr});
    k.push_back({Key::Return, "enter", "Submit"});
    k.push_back({Key::KeypadEnter, "numpadEnter", "Submit"});
    k.push_back({Key::Escape, "escape", "Cancel"});
    k.push_back({Key::Tab, "tab", nullptr});
    k.push_back({Key::Backspace, "backspace", nullptr});
    k.push_back({Key::LeftShift, "leftShift", nullptr});
    k.push_back({Key::RightShift, "rightShift", nullptr});
    k.push_back({Key::LeftCtrl, "leftCtrl", nullptr});
    k.push_back({Key::RightCtrl, "rightCtrl", nullptr});
    return k;
  }();
  return keys;
}

struct CurrentTree {
  InputSystem* input = nullptr;
  std::shared_ptr<InputControlTree> tree;
};

// The run's (engine/RunState.hpp).
CurrentTree& Slot() { return RunSlot<CurrentTree>(); }

std::string TouchName(int slot, const char* control) {
  return "touch" + std::to_string(slot) + "/" + control;
}

}  // namespace

// Null while there is no input system. The tree is made on first request, and remade when a
// different input system is current; callers still holding the old tree keep it alive.
std::shared_ptr<InputControlTree> InputControlTree::Current() {
  InputSystem* input = InputSystem::Current();
  if (!input) return nullptr;
  CurrentTree& slot = Slot();
  if (slot.input != input || !slot.tree) {
    slot.input = input;
    slot.tree = std::make_shared<InputControlTree>(*input);
    // Connect needs weak_from_this, which is empty until a shared_ptr owns the tree, so it cannot
    // move into the constructor.
    slot.tree->Connect(*input);
  }
  return slot.tree;
}

// Takes in the devices already there; those that appear later arrive through deviceAdded or with
// their first pointer event.
InputControlTree::InputControlTree(InputSystem& input) : input_(&input) {
  for (InputDevice* d : input.Devices()) AddDevice(*d);
}

void InputControlTree::Connect(InputSystem& input) {
  // The input system may outlive this tree (and the other way round at shutdown): hold it weakly.
  std::weak_ptr<InputControlTree> self = weak_from_this();
  // Once the tree is gone, lock() yields null and the handlers still subscribed do nothing.
  input.deviceAdded += [self](InputDevice& d) {
    if (auto t = self.lock()) t->AddDevice(d);
  };
  input.pointerEvent += [self](const PointerEvent& e) {
    if (auto t = self.lock()) t->OnPointer(e);
  };
  input.keyEvent += [self](const KeyEvent& e) {
    if (auto t = self.lock()) t->OnKey(e);
  };
}

std::vector<InputDevice*> InputControlTree::Devices() const {
  std::vector<InputDevice*> out;
  for (auto& d : devices_) out.push_back(d->device);
  return out;
}

const std::vector<InputControl*>& InputControlTree::Controls(const InputDevice& device) const {
  // An unknown device gets this shared empty list, so the returned reference always has something
  // to refer to.
  static const std::vector<InputControl*> none;
  DeviceControls* d = Find(device);
  return d ? d->list : none;
}

InputControl* InputControlTree::FindControl(const InputDevice& device,
                                            std::string_view name) const {
  DeviceControls* d = Find(device);
  return d ? Control(*d, name) : nullptr;
}

InputControlTree::DeviceControls* InputControlTree::Find(const InputDevice& device) const {
  for (auto& d : devices_)
    if (d->device == &device) return d.get();
  return nullptr;
}

InputControl* InputControlTree::Control(DeviceControls& d, std::string_view name) const {
  auto it = d.byName.find(name);
  return it == d.byName.end() ? nullptr : it->second;
}

void InputControlTree::AddDevice(InputDevice& device) {
  // The constructor, deviceAdded and OnPointer can all bring the same device; only the first call
  // builds controls.
  if (Find(device)) return;
  auto d = std::make_unique<DeviceControls>();
  d->device = &device;
  BuildControls(*d);
  SeedFromDevice(*d);
  devices_.push_back(std::move(d));
  // Goes up with each device added, so a reader can tell that controls it looked up earlier are no
  // longer the full set.
  ++version_;
}

void InputControlTree::BuildControls(DeviceControls& d) {
  auto add = [&d](std::string name, ControlType type, std::vector<std::string> usages = {},
                  bool resets = true) {
    // owned holds the control; list, byName and byKey carry plain pointers to it, which stay good
    // because moving the unique_ptr does not move the control. raw is taken before that move, as c
    // is null afterwards.
    auto c =
        std::make_unique<InputControl>(*d.device, std::move(name), type, std::move(usages), resets);
    d.list.push_back(c.get());
    d.byName.emplace(c->Name(), c.get());
    InputControl* raw = c.get();
    d.owned.push_back(std::move(c));
    return raw;
  };
  switch (d.device->Kind()) {
    case DeviceKind::Mouse:
      // resets is false for positions and touch ids: RestValue() keeps the last pointer position
      // instead of jumping to (0, 0).
      add("position", ControlType::Vector2, {"Point"}, false);
      add("leftButton", ControlType::Button, {"PrimaryAction"});
      add("rightButton", ControlType::Button, {"SecondaryAction"});
      add("middleButton", ControlType::Button);
      add("press", ControlType::Button);
      add("pressure", ControlType::Axis, {"Pressure"});
      add("scroll", ControlType::Vector2, {"ScrollHorizontal"});
      break;
    case DeviceKind::Pen:
      add("position", ControlType::Vector2, {"Point"}, false);
      add("tip", ControlType::Button, {"PrimaryAction"});
      add("press", ControlType::Button);
      add("pressure", ControlType::Axis, {"Pressure"});
      add("tilt", ControlType::Vector2);
      add("twist", ControlType::Axis);
      break;
    case DeviceKind::Touchscreen:
      for (int s = 0; s < kTouchSlots; ++s) {
        add(TouchName(s, "press"), ControlType::Button, {"PrimaryAction"});
        add(TouchName(s, "position"), ControlType::Vector2, {"Point"}, false);
        add(TouchName(s, "touchId"), ControlType::Integer, {}, false);
        add(TouchName(s, "pressure"), ControlType::Axis, {"Pressure"});
        add(TouchName(s, "radius"), ControlType::Vector2);
      }
      break;
    case DeviceKind::Keyboard:
      for (const KeyName& k : KeyNames()) {
        std::vector<std::string> usages;
        if (k.usage) usages.emplace_back(k.usage);
        d.byKey[k.key] = add(k.name, ControlType::Button, std::move(usages));
      }
      break;
  }
}

// A tree made while a button is held or a finger is down starts from what the devices show.
void InputControlTree::SeedFromDevice(DeviceControls& d) {
  // Changes are gathered here and dropped: seeding raises no event, so a held button is simply
  // down from the start.
  std::vector<InputControl*> ignored;
  switch (d.device->Kind()) {
    case DeviceKind::Mouse: {
      auto& m = static_cast<Mouse&>(*d.device);
      Set(d, "position", ControlValue::Vector2(m.Position()), ignored);
      Set(d, "leftButton", ControlValue::Button(m.Left().IsPressed() ? 1.0f : 0.0f), ignored);
      Set(d, "rightButton", ControlValue::Button(m.Right().IsPressed() ? 1.0f : 0.0f), ignored);
      Set(d, "middleButton", ControlValue::Button(m.Middle().IsPressed() ? 1.0f : 0.0f), ignored);
      Set(d, "press", ControlValue::Button(m.Left().IsPressed() ? 1.0f : 0.0f), ignored);
      Set(d, "pressure", ControlValue::Axis(m.Left().IsPressed() ? 1.0f : 0.0f), ignored);
      break;
    }
    case DeviceKind::Pen: {
      auto& p = static_cast<Pen&>(*d.device);
      float tip = p.Tip().IsPressed() ? 1.0f : 0.0f;
      Set(d, "position", ControlValue::Vector2(p.Position()), ignored);
      Set(d, "tip", ControlValue::Button(tip), ignored);
      Set(d, "press", ControlValue::Button(tip), ignored);
      Set(d, "pressure", ControlValue::Axis(p.Pressure()), ignored);
      Set(d, "tilt", ControlValue::Vector2(p.HasTilt() ? p.Tilt() : Vec2{}), ignored);
      Set(d, "twist", ControlValue::Axis(p.Twist()), ignored);
      break;
    }
    case DeviceKind::Touchscreen: {
      auto& screen = static_cast<Touchscreen&>(*d.device);
      int slot = 0;
      for (const Touch& t : screen.Touches()) {
        // Ended touches take no slot: with ids 4 (ended), 5 and 6, touch 5 gets slot 0 and 6 gets
        // slot 1. Live touches beyond kTouchSlots are left out.
        if (t.phase == TouchPhase::Ended || slot >= kTouchSlots) continue;
        // OnPointer finds the finger again by this id, so its next move lands in the same slot.
        d.slotBusy[slot] = true;
        d.slotTouchId[slot] = t.id;
        Set(d, TouchName(slot, "press"), ControlValue::Button(1), ignored);
        Set(d, TouchName(slot, "position"), ControlValue::Vector2(t.position), ignored);
        Set(d, TouchName(slot, "touchId"), ControlValue::Integer(t.id), ignored);
        Set(d, TouchName(slot, "pressure"), ControlValue::Axis(t.pressure), ignored);
        Set(d, TouchName(slot, "radius"), ControlValue::Vector2(t.radius), ignored);
        ++slot;
      }
      break;
    }
    case DeviceKind::Keyboard: {
      auto& k = static_cast<Keyboard&>(*d.device);
      for (auto& [key, control] : d.byKey)
        control->Set(ControlValue::Button(k.GetKey(key) ? 1.0f : 0.0f));
      break;
    }
  }
}

void InputControlTree::Set(DeviceControls& d, std::string_view name, const ControlValue& v,
                           std::vector<InputControl*>& out) const {
  // A name the device lacks is passed over silently, and a value equal to the current one is not
  // reported.
  InputControl* c = Control(d, name);
  if (c && c->Set(v)) out.push_back(c);
}

void InputControlTree::OnPointer(const PointerEvent& e) {
  InputDevice* device = nullptr;
  switch (e.device) {
    case PointerDevice::Mouse:
      device = &input_->GetMouse();
      break;
    case PointerDevice::Touch:
      device = input_->GetTouchscreen();
      break;
    case PointerDevice::Pen:
      device = input_->GetPen();
      break;
  }
  // The touchscreen and pen are pointers and may be null; their event is then dropped.
  if (!device) return;
  if (!Find(*device)) AddDevice(*device);
  DeviceControls& d = *Find(*device);
  // Reusing one list spares an allocation per event; clearing it keeps the previous event's
  // controls out of this one.
  std::vector<InputControl*>& out = changedScratch_;
  out.clear();
  switch (e.device) {
    case PointerDevice::Mouse: {
      Set(d, "position", ControlValue::Vector2(e.position), out);
      // A move leaves the buttons at their values; down and up change only the button the event
      // names.
      if (e.kind != PointerEvent::Kind::Move) {
        const char* button = e.button == MouseButton::Right    ? "rightButton"
                             : e.button == MouseButton::Middle ? "middleButton"
                                                               : "leftButton";
        Set(d, button, ControlValue::Button(e.kind == PointerEvent::Kind::Down ? 1.0f : 0.0f), out);
      }
      // press comes from the event's contact flag rather than from the button just handled.
      Set(d, "press", ControlValue::Button(e.contact ? 1.0f : 0.0f), out);
      Set(d, "pressure", ControlValue::Axis(e.pressure), out);
      break;
    }
    case PointerDevice::Pen: {
      float tip = e.contact ? 1.0f : 0.0f;
      Set(d, "position", ControlValue::Vector2(e.position), out);
      Set(d, "tip", ControlValue::Button(tip), out);
      Set(d, "press", ControlValue::Button(tip), out);
      Set(d, "pressure", ControlValue::Axis(e.pressure), out);
      Set(d, "tilt", ControlValue::Vector2(e.hasTilt ? e.tilt : Vec2{}), out);
      Set(d, "twist", ControlValue::Axis(e.twist), out);
      break;
    }
    case PointerDevice::Touch: {
      int slot = -1;
      // Only busy slots are searched, since a freed slot still holds the id of its last finger.
      for (int s = 0; s < kTouchSlots && slot < 0; ++s)
        if (d.slotBusy[s] && d.slotTouchId[s] == e.id) slot = s;
      if (slot < 0 && e.kind == PointerEvent::Kind::Down) {
        // A new finger takes the lowest free slot. With fingers 7 and 8 in slots 0 and 1, lifting
        // 7 and landing 9 puts 9 in slot 0 while 8 stays in slot 1.
        for (int s = 0; s < kTouchSlots && slot < 0; ++s)
          if (!d.slotBusy[s]) slot = s;
        if (slot < 0) {
          Log::Warning("Input: touch " + std::to_string(e.id) +
                       " found every touch slot taken; ignored");
          return;
        }
        d.slotBusy[slot] = true;
        d.slotTouchId[slot] = e.id;
      }
      if (slot < 0) return;  // a finger that landed before the tree listened
      Set(d, TouchName(slot, "press"), ControlValue::Button(e.contact ? 1.0f : 0.0f), out);
      Set(d, TouchName(slot, "position"), ControlValue::Vector2(e.position), out);
      Set(d, TouchName(slot, "touchId"), ControlValue::Integer(e.id), out);
      Set(d, TouchName(slot, "pressure"), ControlValue::Axis(e.pressure), out);
      Set(d, TouchName(slot, "radius"), ControlValue::Vector2(e.radius), out);
      // Freed only after the controls took the final values; they keep them until another finger
      // takes the slot.
      if (e.kind == PointerEvent::Kind::Up) d.slotBusy[slot] = false;
      break;
    }
  }
  Raise(d, out, e.time);
}

// Keys without a name in KeyNames() have no byKey entry and are ignored. A repeated down for a
// held key leaves the value at 1, so nothing is raised.
void InputControlTree::OnKey(const KeyEvent& e) {
  DeviceControls* d = Find(input_->GetKeyboard());
  if (!d) return;
  auto it = d->byKey.find(e.key);
  if (it == d->byKey.end()) return;
  std::vector<InputControl*>& out = changedScratch_;
  out.clear();
  if (it->second->Set(ControlValue::Button(e.down ? 1.0f : 0.0f))) out.push_back(it->second);
  Raise(*d, out, e.time);
}

void InputControlTree::Raise(DeviceControls& d, const std::vector<InputControl*>& changedControls,
                             double time) {
  if (changedControls.empty()) return;
  // One change record, refilled: its list keeps its room from one event to the next.
  InputControlChange& change = change_;
  change.device = d.device;
  // The next event refills this record, so its contents last only until then.
  change.controls.assign(changedControls.begin(), changedControls.end());
  change.time = time;
  changed.Invoke(change);
}

}  // namespace engine::input
