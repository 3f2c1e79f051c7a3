#pragma once
// Input devices: mouse, touch, pen and keyboard. The window backend hands every SDL event to
// HandleEvent; tests and the bot inject synthetic events through the same path.
// Screen coordinates are logical pixels of the 720 x 1280 portrait screen, origin at the
// bottom-left corner, y up.
//
// Events queue up and are applied at the start of the next frame (BeginFrame): the "this
// frame" flags of every device are cleared first, then each queued event updates its device,
// joins the frame's list and is raised through pointerEvent or keyEvent, in arrival order.
// Nothing here needs SDL to be initialised, so headless runs work on injected events alone.
#include <SDL.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/Event.hpp"
#include "engine/Math.hpp"
#include "engine/input/InputDevice.hpp"
#include "engine/input/Keyboard.hpp"
#include "engine/input/Mouse.hpp"
#include "engine/input/Pen.hpp"
#include "engine/input/PointerEvent.hpp"
#include "engine/input/Touchscreen.hpp"

namespace engine {

class InputSystem : public EngineSystem {
 public:
  InputSystem();
  ~InputSystem() override;

  // The running engine's input system, or null (no engine, or none installed).
  static InputSystem* Current();

  void BeginFrame() override;

  // ---- real events ----------------------------------------------------------------------
  // Every SDL event the window backend polls (the window itself handles window events).
  void HandleEvent(const SDL_Event& e);
  // Maps a touch event's normalised window position (0..1, top-left origin) to screen
  // coordinates; the window backend sets it so letterboxing is accounted for. Null restores
  // the plain scale to 720 x 1280 with y flipped.
  void SetTouchMapper(std::function<Vec2(float nx, float ny)> mapper);
  // Called inside BeginFrame, after the flags are cleared and before the queue is applied:
  // a backend that polls SDL here gets its events into the same frame.
  void SetEventPump(std::function<void()> pump);
  // While off, the pointer and key events of the window are dropped (a replay plays alone);
  // injected events still go through.
  void SetLiveInput(bool on) { liveInput_ = on; }
  bool LiveInput() const { return liveInput_; }

  // ---- synthetic events (tests, the bot, replays) ------------------------------------------
  // Times left out (or negative) are the real time since start-up at the call.
  void InjectPointer(PointerEvent e);
  void InjectMouseMove(Vec2 position, std::optional<double> time = {});
  void InjectMouseButton(MouseButton button, bool down, Vec2 position,
                         std::optional<double> time = {});
  void InjectMouseScroll(Vec2 delta, std::optional<double> time = {});
  void InjectTouch(PointerEvent::Kind kind, int touchId, Vec2 position, float pressure = 1,
                   Vec2 radius = {}, std::optional<double> time = {});
  // A pen sample; tilt left out means the pen reported none.
  void InjectPen(PointerEvent::Kind kind, Vec2 position, float pressure = 1,
                 std::optional<Vec2> tilt = {}, float twist = 0, std::optional<double> time = {});
  void InjectKey(SDL_Keycode key, bool down, std::optional<double> time = {});
  // Events waiting for the next frame.
  std::size_t PendingCount() const { return queue_.size(); }

  // ---- devices ------------------------------------------------------------------------------
  // The mouse and the keyboard always exist; a touchscreen or a pen once SDL lists one or the
  // first of its events arrives.
  std::vector<InputDevice*> Devices() const;
  InputDevice* GetDevice(DeviceKind kind) const;
  bool HasDevice(DeviceKind kind) const { return GetDevice(kind) != nullptr; }
  // Adds a device of that kind if there is none yet (a backend that knows one is attached).
  InputDevice& AddDevice(DeviceKind kind, std::string name = {});
  Mouse& GetMouse() const { return *mouse_; }
  Keyboard& GetKeyboard() const { return *keyboard_; }
  Touchscreen* GetTouchscreen() const { return touchscreen_; }
  Pen* GetPen() const { return pen_; }

  // The pointer the game follows: the first finger on the screen (one that went down this frame
  // counts even if it is already up), else the pen while its tip is down or went down this
  // frame, else the mouse.
  struct PrimaryPointerState {
    Vec2 position;
    bool pressedThisFrame = false;
  };
  PrimaryPointerState PrimaryPointer() const;

  // Keyboard shorthands.
  bool GetKey(SDL_Keycode key) const { return keyboard_->GetKey(key); }
  bool GetKeyDown(SDL_Keycode key) const { return keyboard_->GetKeyDown(key); }
  bool GetKeyUp(SDL_Keycode key) const { return keyboard_->GetKeyUp(key); }
  bool AnyKey() const { return keyboard_->AnyKey(); }
  bool AnyKeyDown() const { return keyboard_->AnyKeyDown(); }

  // What this frame's BeginFrame applied, in order.
  const std::vector<PointerEvent>& FramePointerEvents() const { return framePointers_; }
  const std::vector<KeyEvent>& FrameKeyEvents() const { return frameKeys_; }

  Event<const PointerEvent&> pointerEvent;
  Event<const KeyEvent&> keyEvent;
  Event<InputDevice&> deviceAdded;

  // A touch device SDL names like this is taken for a pen (SDL 2.26 has no pen events of its own).
  static bool LooksLikePen(std::string_view deviceName);

 private:
  struct Scroll {
    Vec2 delta;
    double time = 0;
  };
  using Queued = std::variant<PointerEvent, KeyEvent, Scroll>;

  void Apply(PointerEvent e);
  void Apply(const KeyEvent& e);
  void Apply(const Scroll& s);
  void HandleFinger(const SDL_TouchFingerEvent& f);
  bool IsPenDevice(SDL_TouchID touchId);
  void ScanSdlTouchDevices();

  std::vector<std::unique_ptr<InputDevice>> devices_;
  Mouse* mouse_ = nullptr;
  Keyboard* keyboard_ = nullptr;
  Touchscreen* touchscreen_ = nullptr;
  Pen* pen_ = nullptr;
  int nextDeviceId_ = 1;

  std::vector<Queued> queue_;
  std::vector<Queued> applying_;  // this frame's events while they are applied
  std::vector<PointerEvent> framePointers_;
  std::vector<KeyEvent> frameKeys_;

  std::function<Vec2(float, float)> touchMapper_;
  std::function<void()> pump_;
  bool liveInput_ = true;

  // SDL finger ids are large and device-scoped; each contact gets a small id of its own.
  std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingerIds_;
  int nextFingerId_ = 1;
  std::map<SDL_TouchID, bool> penDevices_;
  int sdlTouchDeviceCount_ = 0;
};

}  // namespace engine
