#pragma once
// Input devices: mouse, touch, pen and keyboard. The platform hands what the machine reports
// to HandleEvent, as the engine's own events; tests and the bot inject synthetic events through
// the same queue.
// Screen coordinates are logical pixels of the 720 x 1280 portrait screen, origin at the
// bottom-left corner, y up.
//
// Events queue up and are applied at the start of the next frame (BeginFrame): the "this
// frame" flags of every device are cleared first, then each queued event updates its device,
// joins the frame's list and is raised through pointerEvent or keyEvent, in arrival order.
// Headless runs work on injected events alone.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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
#include "engine/platform/InputEvents.hpp"

namespace engine {

class InputSystem : public EngineSystem {
 public:
  InputSystem();
  ~InputSystem() override;

  // The running engine's input system, or null (no engine, or none installed).
  static InputSystem* Current();

  void BeginFrame() override;

  // ---- real events ----------------------------------------------------------------------
  // What the platform's window reports: queued for the next BeginFrame, unless live input is off.
  void HandleEvent(const InputEvent& e);
  // Called inside BeginFrame, after the flags are cleared and before the queue is applied:
  // a backend that polls the machine here gets its events into the same frame.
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
  void InjectKey(Key key, bool down, std::optional<double> time = {});
  void InjectText(std::string text, std::optional<double> time = {});
  // Events waiting for the next frame.
  std::size_t PendingCount() const { return queue_.size(); }

  // ---- devices ------------------------------------------------------------------------------
  // The mouse and the keyboard always exist; a touchscreen or a pen once the platform lists one
  // or the first of its events arrives.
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
  bool GetKey(Key key) const { return keyboard_->GetKey(key); }
  bool GetKeyDown(Key key) const { return keyboard_->GetKeyDown(key); }
  bool GetKeyUp(Key key) const { return keyboard_->GetKeyUp(key); }
  bool AnyKey() const { return keyboard_->AnyKey(); }
  bool AnyKeyDown() const { return keyboard_->AnyKeyDown(); }

  // What this frame's BeginFrame applied, in order.
  const std::vector<PointerEvent>& FramePointerEvents() const { return framePointers_; }
  const std::vector<KeyEvent>& FrameKeyEvents() const { return frameKeys_; }
  // The text typed this frame (UTF-8), in order.
  const std::string& FrameText() const { return frameText_; }

  Event<const PointerEvent&> pointerEvent;
  Event<const KeyEvent&> keyEvent;
  Event<const TextInputEvent&> textInput;
  Event<InputDevice&> deviceAdded;

  // A touch device named like this is taken for a pen (for platforms that list pens as touch
  // devices).
  static bool LooksLikePen(std::string_view deviceName);

 private:
  void Apply(PointerEvent e);
  void Apply(const KeyEvent& e);
  void Apply(const ScrollEvent& s);
  void Apply(const TextInputEvent& t);

  std::vector<std::unique_ptr<InputDevice>> devices_;
  Mouse* mouse_ = nullptr;
  Keyboard* keyboard_ = nullptr;
  Touchscreen* touchscreen_ = nullptr;
  Pen* pen_ = nullptr;
  int nextDeviceId_ = 1;

  std::vector<InputEvent> queue_;
  std::vector<InputEvent> applying_;  // this frame's events while they are applied
  std::vector<PointerEvent> framePointers_;
  std::vector<KeyEvent> frameKeys_;
  std::string frameText_;

  std::function<void()> pump_;
  bool liveInput_ = true;
};

}  // namespace engine
