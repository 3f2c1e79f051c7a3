#pragma once
// The keyboard, by key code: held keys, and the keys that went down or up this frame.
// Auto-repeat is no new press.
#include <SDL.h>

#include <unordered_set>

#include "engine/input/InputDevice.hpp"

namespace engine {

struct KeyEvent {
  SDL_Keycode key = SDLK_UNKNOWN;
  bool down = true;
  double time = -1;  // seconds; negative when injecting: stamped when queued
};

class Keyboard : public InputDevice {
 public:
  explicit Keyboard(int id) : InputDevice(DeviceKind::Keyboard, "Keyboard", id) {}

  bool GetKey(SDL_Keycode key) const { return held_.contains(key); }
  bool GetKeyDown(SDL_Keycode key) const { return wentDown_.contains(key); }
  bool GetKeyUp(SDL_Keycode key) const { return wentUp_.contains(key); }
  bool AnyKey() const { return !held_.empty(); }
  bool AnyKeyDown() const { return !wentDown_.empty(); }

  void NewFrame() override;

 private:
  friend class InputSystem;
  // False when the event changes nothing (a key already held, or released without a press).
  bool Apply(const KeyEvent& e);

  std::unordered_set<SDL_Keycode> held_;
  std::unordered_set<SDL_Keycode> wentDown_;
  std::unordered_set<SDL_Keycode> wentUp_;
};

}  // namespace engine
