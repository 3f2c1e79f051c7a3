#pragma once
// The keyboard, by key code: held keys, and the keys that went down or up this frame.
// Auto-repeat is no new press.
#include <unordered_set>

#include "engine/input/InputDevice.hpp"
#include "engine/input/Key.hpp"

namespace engine {

class Keyboard : public InputDevice {
 public:
  explicit Keyboard(int id) : InputDevice(DeviceKind::Keyboard, "Keyboard", id) {}

  bool GetKey(Key key) const { return held_.contains(key); }
  bool GetKeyDown(Key key) const { return wentDown_.contains(key); }
  bool GetKeyUp(Key key) const { return wentUp_.contains(key); }
  bool AnyKey() const { return !held_.empty(); }
  bool AnyKeyDown() const { return !wentDown_.empty(); }

  void NewFrame() override;

 private:
  friend class InputSystem;
  // False when the event changes nothing (a key already held, or released without a press).
  bool Apply(const KeyEvent& e);

  std::unordered_set<Key> held_;
  std::unordered_set<Key> wentDown_;
  std::unordered_set<Key> wentUp_;
};

}  // namespace engine
