#include "platform/desktop/SdlInput.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>

#include "engine/Log.hpp"
#include "engine/input/GamepadSystem.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/render/Screen.hpp"

namespace desktop {

using engine::Key;
using engine::PointerDevice;
using engine::PointerEvent;

namespace {

double SdlSeconds(Uint32 timestampMs) { return timestampMs / 1000.0; }

// SDL's mouse coordinates are logical pixels from the top-left corner.
engine::Vec2 FromSdlMouse(int x, int y) {
  return {static_cast<float>(x), engine::Screen::kHeight - static_cast<float>(y)};
}

const std::unordered_map<SDL_Keycode, Key>& SdlKeys() {
  static const std::unordered_map<SDL_Keycode, Key> keys = [] {
    std::unordered_map<SDL_Keycode, Key> k;
    for (char c = 'a'; c <= 'z'; ++c) k.emplace(SDLK_a + (c - 'a'), engine::KeyOfCharacter(c));
    for (char c = '0'; c <= '9'; ++c) k.emplace(SDLK_0 + (c - '0'), engine::KeyOfCharacter(c));
    const std::array<Key, 12> f{Key::F1, Key::F2, Key::F3, Key::F4,  Key::F5,  Key::F6,
                                Key::F7, Key::F8, Key::F9, Key::F10, Key::F11, Key::F12};
    const std::array<SDL_Keycode, 12> sdlF{SDLK_F1, SDLK_F2, SDLK_F3, SDLK_F4,  SDLK_F5,  SDLK_F6,
                                           SDLK_F7, SDLK_F8, SDLK_F9, SDLK_F10, SDLK_F11, SDLK_F12};
    for (std::size_t i = 0; i < f.size(); ++i) k.emplace(sdlF[i], f[i]);
    for (const auto& [sdl, key] : std::initializer_list<std::pair<SDL_Keycode, Key>>{
             {SDLK_BACKSPACE, Key::Backspace},
             {SDLK_TAB, Key::Tab},
             {SDLK_RETURN, Key::Return},
             {SDLK_ESCAPE, Key::Escape},
             {SDLK_SPACE, Key::Space},
             {SDLK_QUOTE, Key::Quote},
             {SDLK_COMMA, Key::Comma},
             {SDLK_MINUS, Key::Minus},
             {SDLK_PERIOD, Key::Period},
             {SDLK_SLASH, Key::Slash},
             {SDLK_SEMICOLON, Key::Semicolon},
             {SDLK_EQUALS, Key::Equals},
             {SDLK_LEFTBRACKET, Key::LeftBracket},
             {SDLK_BACKSLASH, Key::Backslash},
             {SDLK_RIGHTBRACKET, Key::RightBracket},
             {SDLK_BACKQUOTE, Key::Backquote},
             {SDLK_DELETE, Key::Delete},
             {SDLK_CAPSLOCK, Key::CapsLock},
             {SDLK_PRINTSCREEN, Key::PrintScreen},
             {SDLK_SCROLLLOCK, Key::ScrollLock},
             {SDLK_PAUSE, Key::Pause},
             {SDLK_INSERT, Key::Insert},
             {SDLK_HOME, Key::Home},
             {SDLK_PAGEUP, Key::PageUp},
             {SDLK_END, Key::End},
             {SDLK_PAGEDOWN, Key::PageDown},
             {SDLK_RIGHT, Key::Right},
             {SDLK_LEFT, Key::Left},
             {SDLK_DOWN, Key::Down},
             {SDLK_UP, Key::Up},
             {SDLK_KP_ENTER, Key::KeypadEnter},
             {SDLK_LCTRL, Key::LeftCtrl},
             {SDLK_LSHIFT, Key::LeftShift},
             {SDLK_LALT, Key::LeftAlt},
             {SDLK_LGUI, Key::LeftMeta},
             {SDLK_RCTRL, Key::RightCtrl},
             {SDLK_RSHIFT, Key::RightShift},
             {SDLK_RALT, Key::RightAlt},
             {SDLK_RGUI, Key::RightMeta},
         })
      k.emplace(sdl, key);
    return k;
  }();
  return keys;
}

float AxisShare(Sint16 raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f); }

const char* PadName(SDL_GameController* pad) {
  const char* name = SDL_GameControllerName(pad);
  return name ? name : "a game controller";
}

}  // namespace

std::optional<Key> KeyFromSdl(SDL_Keycode key) {
  const auto& keys = SdlKeys();
  const auto it = keys.find(key);
  if (it == keys.end()) return std::nullopt;
  return it->second;
}

engine::GamepadButton GamepadButtonFromSdl(Uint8 button) {
  using B = engine::GamepadButton;
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return B::A;
    case SDL_CONTROLLER_BUTTON_B:
      return B::B;
    case SDL_CONTROLLER_BUTTON_X:
      return B::X;
    case SDL_CONTROLLER_BUTTON_Y:
      return B::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
      return B::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE:
      return B::Guide;
    case SDL_CONTROLLER_BUTTON_START:
      return B::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return B::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return B::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return B::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return B::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return B::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return B::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return B::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return B::DpadRight;
    case SDL_CONTROLLER_BUTTON_MISC1:
      return B::Misc;
    case SDL_CONTROLLER_BUTTON_PADDLE1:
      return B::Paddle1;
    case SDL_CONTROLLER_BUTTON_PADDLE2:
      return B::Paddle2;
    case SDL_CONTROLLER_BUTTON_PADDLE3:
      return B::Paddle3;
    case SDL_CONTROLLER_BUTTON_PADDLE4:
      return B::Paddle4;
    case SDL_CONTROLLER_BUTTON_TOUCHPAD:
      return B::Touchpad;
    default:
      return B::Invalid;
  }
}

engine::GamepadAxis GamepadAxisFromSdl(Uint8 axis) {
  using A = engine::GamepadAxis;
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return A::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
      return A::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      return A::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      return A::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      return A::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return A::RightTrigger;
    default:
      return A::Invalid;
  }
}

// ---- pointer, keys, wheel, text -----------------------------------------------------------

bool SdlInput::IsPen(SDL_TouchID touchId) {
  auto it = penDevices_.find(touchId);
  if (it != penDevices_.end()) return it->second;
  bool pen = false;
  const int n = SDL_GetNumTouchDevices();
  for (int i = 0; i < n; ++i) {
    if (SDL_GetTouchDevice(i) != touchId) continue;
    const char* name = SDL_GetTouchName(i);
    pen = name && engine::InputSystem::LooksLikePen(name);
    break;
  }
  penDevices_[touchId] = pen;
  return pen;
}

void SdlInput::ListTouchDevices(engine::InputSystem& input) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  const int n = SDL_GetNumTouchDevices();
  if (n == touchDeviceCount_) return;
  touchDeviceCount_ = n;
  for (int i = 0; i < n; ++i) {
    const SDL_TouchID id = SDL_GetTouchDevice(i);
    const char* name = SDL_GetTouchName(i);
    const std::string text = name ? name : "";
    if (IsPen(id))
      input.AddDevice(engine::DeviceKind::Pen, text);
    else if (SDL_GetTouchDeviceType(id) == SDL_TOUCH_DEVICE_DIRECT)
      // Touchpads are listed too; only a screen one counts as a touchscreen.
      input.AddDevice(engine::DeviceKind::Touchscreen, text);
  }
}

void SdlInput::Translate(const SDL_Event& e, engine::InputSystem& input) {
  if (!input.LiveInput()) return;
  switch (e.type) {
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID)
        return;  // SDL's copy of a touch; the touch reports itself
      PointerEvent p;
      p.kind = PointerEvent::Kind::Move;
      p.device = PointerDevice::Mouse;
      p.position = FromSdlMouse(e.motion.x, e.motion.y);
      p.time = SdlSeconds(e.motion.timestamp);
      input.HandleEvent(p);
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      PointerEvent p;
      switch (e.button.button) {
        case SDL_BUTTON_LEFT:
          p.button = engine::MouseButton::Left;
          break;
        case SDL_BUTTON_RIGHT:
          p.button = engine::MouseButton::Right;
          break;
        case SDL_BUTTON_MIDDLE:
          p.button = engine::MouseButton::Middle;
          break;
        default:
          return;  // side buttons mean nothing to the game
      }
      p.kind = e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down : PointerEvent::Kind::Up;
      p.device = PointerDevice::Mouse;
      p.position = FromSdlMouse(e.button.x, e.button.y);
      p.time = SdlSeconds(e.button.timestamp);
      input.HandleEvent(p);
      return;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
      const float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      input.HandleEvent(engine::ScrollEvent{engine::Vec2{e.wheel.preciseX, e.wheel.preciseY} * sign,
                                            SdlSeconds(e.wheel.timestamp)});
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) return;
      if (const auto key = KeyFromSdl(e.key.keysym.sym))
        input.HandleEvent(
            engine::KeyEvent{*key, e.type == SDL_KEYDOWN, SdlSeconds(e.key.timestamp)});
      return;
    }
    case SDL_TEXTINPUT:
      input.HandleEvent(engine::TextInputEvent{e.text.text, SdlSeconds(e.text.timestamp)});
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      TranslateFinger(e.tfinger, input);
      return;
    default:
      return;
  }
}

void SdlInput::TranslateFinger(const SDL_TouchFingerEvent& f, engine::InputSystem& input) {
  if (f.touchId == SDL_MOUSE_TOUCHID)
    return;  // SDL's copy of a mouse click; the mouse reports itself
  PointerEvent p;
  p.kind = f.type == SDL_FINGERDOWN ? PointerEvent::Kind::Down
           : f.type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                    : PointerEvent::Kind::Move;
  p.position = touchToScreen_ ? touchToScreen_(f.x, f.y)
                              : engine::Vec2{f.x * engine::Screen::kWidth,
                                             (1.0f - f.y) * engine::Screen::kHeight};
  p.time = SdlSeconds(f.timestamp);
  p.pressure = f.pressure;
  if (IsPen(f.touchId)) {
    p.device = PointerDevice::Pen;
    input.HandleEvent(p);
    return;
  }
  p.device = PointerDevice::Touch;
  const auto key = std::make_pair(f.touchId, f.fingerId);
  auto it = fingerIds_.find(key);
  if (p.kind == PointerEvent::Kind::Down) {
    if (it == fingerIds_.end()) it = fingerIds_.emplace(key, nextFingerId_++).first;
  } else if (it == fingerIds_.end()) {
    return;  // a finger that touched before the window saw it
  }
  p.id = it->second;
  if (p.kind == PointerEvent::Kind::Up) fingerIds_.erase(it);
  input.HandleEvent(p);
}

// ---- game controllers -------------------------------------------------------------------

SdlGamepads::SdlGamepads() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    engine::Log::Warning(std::string("Gamepad: no game controller support: ") + SDL_GetError());
    return;
  }
  started_ = true;
  // Pads attached now: their "added" events, already queued in SDL, change nothing.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) Open(i);
}

SdlGamepads::~SdlGamepads() {
  if (!started_) return;
  for (auto& [instance, pad] : pads_) SDL_GameControllerClose(pad);
  pads_.clear();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlGamepads::Open(int deviceIndex) {
  if (!started_ || !SDL_IsGameController(deviceIndex)) return false;
  const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (instance < 0 || pads_.contains(instance)) return false;
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) {
    engine::Log::Warning(std::string("Gamepad: cannot open a game controller: ") + SDL_GetError());
    return false;
  }
  pads_.emplace(instance, pad);
  engine::Log::Info(std::string("Gamepad: connected ") + PadName(pad));
  return true;
}

bool SdlGamepads::Close(SDL_JoystickID instance) {
  auto it = pads_.find(instance);
  if (it == pads_.end()) return false;
  engine::Log::Info(std::string("Gamepad: disconnected ") + PadName(it->second));
  SDL_GameControllerClose(it->second);
  pads_.erase(it);
  return true;
}

void SdlGamepads::Translate(const SDL_Event& e, engine::GamepadSystem* pads) {
  engine::GamepadEvent g;
  switch (e.type) {
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      g.kind = engine::GamepadEvent::Kind::Button;
      g.button = GamepadButtonFromSdl(e.cbutton.button);
      g.down = e.type == SDL_CONTROLLERBUTTONDOWN;
      break;
    case SDL_CONTROLLERAXISMOTION:
      g.kind = engine::GamepadEvent::Kind::Axis;
      g.axis = GamepadAxisFromSdl(e.caxis.axis);
      g.value = AxisShare(e.caxis.value);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      if (!Open(e.cdevice.which)) return;  // already open, or not a game controller
      g.kind = engine::GamepadEvent::Kind::Connected;
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (!Close(e.cdevice.which)) return;
      g.kind = engine::GamepadEvent::Kind::Disconnected;
      break;
    default:
      return;
  }
  if (pads) pads->HandleEvent(g);
}

}  // namespace desktop
