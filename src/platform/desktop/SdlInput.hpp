#pragma once
// SDL's input events turned into the engine's own: keys into the game's key codes, mouse,
// fingers (each contact a small id of its own) and pens into pointer samples on the logical
// screen, the wheel, typed text, and game controllers into gamepad events.
#include <SDL.h>

#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "engine/Math.hpp"
#include "engine/input/Gamepad.hpp"
#include "engine/input/Key.hpp"

namespace engine {
class GamepadSystem;
class InputSystem;
}  // namespace engine

namespace desktop {

// The game's key for an SDL key; none for a key the game has no code for.
std::optional<engine::Key> KeyFromSdl(SDL_Keycode key);
engine::GamepadButton GamepadButtonFromSdl(Uint8 button);
engine::GamepadAxis GamepadAxisFromSdl(Uint8 axis);

class SdlInput {
 public:
  // touchToScreen: a touch's place across the window (0..1, top-left origin) in logical screen
  // pixels; the window gives its letterbox, without one the plain scale is taken.
  explicit SdlInput(std::function<engine::Vec2(float nx, float ny)> touchToScreen = {})
      : touchToScreen_(std::move(touchToScreen)) {}

  // Adds the touchscreens and pens SDL lists since the last look (video must be up).
  void ListTouchDevices(engine::InputSystem& input);
  // Hands the event to the input system if it is one of its kind (window events are not).
  void Translate(const SDL_Event& e, engine::InputSystem& input);

 private:
  void TranslateFinger(const SDL_TouchFingerEvent& f, engine::InputSystem& input);
  bool IsPen(SDL_TouchID touchId);

  std::function<engine::Vec2(float, float)> touchToScreen_;
  // SDL's finger ids are large and device-scoped; each contact gets a small id of its own.
  std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingerIds_;
  int nextFingerId_ = 1;
  std::map<SDL_TouchID, bool> penDevices_;
  int touchDeviceCount_ = 0;
};

// The game controllers of a windowed run: opened when SDL's controller support starts and as
// they are plugged in, let go when pulled out; what they do goes to the gamepad system.
class SdlGamepads {
 public:
  SdlGamepads();
  ~SdlGamepads();
  SdlGamepads(const SdlGamepads&) = delete;
  SdlGamepads& operator=(const SdlGamepads&) = delete;

  int Count() const { return static_cast<int>(pads_.size()); }
  // Hands controller events to the gamepad system (null: only the pads are kept track of).
  void Translate(const SDL_Event& e, engine::GamepadSystem* pads);

 private:
  bool Open(int deviceIndex);
  bool Close(SDL_JoystickID instance);

  bool started_ = false;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
};

}  // namespace desktop
