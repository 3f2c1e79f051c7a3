#include "engine/input/InputSystem.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/Log.hpp"
#include "engine/Time.hpp"

namespace engine {

namespace {

// A missing or negative time means "now".
double StampOrNow(std::optional<double> time) {
  return time && *time >= 0 ? *time : Time::RealtimeSinceStartup();
}

const char* KindName(PointerEvent::Kind k) {
  switch (k) {
    case PointerEvent::Kind::Down:
      return "Down";
    case PointerEvent::Kind::Move:
      return "Move";
    case PointerEvent::Kind::Up:
      return "Up";
  }
  return "?";
}

}  // namespace

// These two exist from the start, which is why mouse_ and keyboard_ are used elsewhere without a
// null check.
InputSystem::InputSystem() {
  AddDevice(DeviceKind::Mouse);
  AddDevice(DeviceKind::Keyboard);
}

InputSystem::~InputSystem() = default;

InputSystem* InputSystem::Current() {
  if (!Engine::Exists()) return nullptr;
  return Engine::Get().GetSystem<InputSystem>();
}

// ---- the frame ----------------------------------------------------------------------------

void InputSystem::BeginFrame() {
  framePointers_.clear();
  frameKeys_.clear();
  frameText_.clear();
  for (auto& d : devices_) d->NewFrame();
  if (pump_) pump_();
  // Events queued by the handlers below belong to the next frame.
  applying_.clear();
  std::swap(applying_, queue_);  // both buffers keep their room
  for (auto& item : applying_) std::visit([this](auto& e) { Apply(e); }, item);
  applying_.clear();
}

// The device sees the event first, and a refusal ends it: neither framePointers_ nor the listeners
// get it. Listeners therefore find the device already updated.
void InputSystem::Apply(PointerEvent e) {
  switch (e.device) {
    case PointerDevice::Mouse:
      if (!mouse_->Apply(e)) return;  // a release of a button pressed outside the window
      break;
    case PointerDevice::Touch: {
      // AddDevice returns the existing screen or makes one, so a touch works even if no scan has
      // found a touchscreen, as with injected touches.
      auto& screen = static_cast<Touchscreen&>(AddDevice(DeviceKind::Touchscreen));
      if (!screen.Apply(e)) {
        Log::Warning(
            std::string("Input: touch ") + std::to_string(e.id) + " " + KindName(e.kind) +
            (e.kind == PointerEvent::Kind::Down ? " while already down" : " without a press") +
            "; ignored");
        return;
      }
      break;
    }
    case PointerDevice::Pen:
      if (!static_cast<Pen&>(AddDevice(DeviceKind::Pen)).Apply(e))
        return;  // the tip is already there
      break;
  }
  framePointers_.push_back(e);
  pointerEvent.Invoke(e);
}

void InputSystem::Apply(const KeyEvent& e) {
  if (!keyboard_->Apply(e)) return;  // auto-repeat, or a release of a key pressed elsewhere
  frameKeys_.push_back(e);
  keyEvent.Invoke(e);
}

void InputSystem::Apply(const ScrollEvent& s) { mouse_->ApplyScroll(s.delta, s.time); }

void InputSystem::Apply(const TextInputEvent& t) {
  frameText_ += t.text;
  textInput.Invoke(t);
}

// ---- devices --------------------------------------------------------------------------------

std::vector<InputDevice*> InputSystem::Devices() const {
  std::vector<InputDevice*> out;
  out.reserve(devices_.size());
  for (auto& d : devices_) out.push_back(d.get());
  return out;
}

InputDevice* InputSystem::GetDevice(DeviceKind kind) const {
  for (auto& d : devices_)
    if (d->Kind() == kind) return d.get();
  return nullptr;
}

// Holds to one device per kind: if one exists it is returned and the name is ignored. An empty
// name becomes the kind's label.
InputDevice& InputSystem::AddDevice(DeviceKind kind, std::string name) {
  if (auto* d = GetDevice(kind)) return *d;
  if (name.empty()) name = DeviceKindName(kind);
  int id = nextDeviceId_++;
  std::unique_ptr<InputDevice> device;
  switch (kind) {
    case DeviceKind::Mouse: {
      auto m = std::make_unique<Mouse>(id);
      // The typed pointer is a shortcut that owns nothing. The object belongs to devices_ and
      // keeps its address when that vector grows.
      mouse_ = m.get();
      device = std::move(m);
      break;
    }
    case DeviceKind::Keyboard: {
      auto k = std::make_unique<Keyboard>(id);
      keyboard_ = k.get();
      device = std::move(k);
      break;
    }
    case DeviceKind::Touchscreen: {
      auto t = std::make_unique<Touchscreen>(id, name);
      touchscreen_ = t.get();
      device = std::move(t);
      break;
    }
    case DeviceKind::Pen: {
      auto p = std::make_unique<Pen>(id, name);
      pen_ = p.get();
      device = std::move(p);
      break;
    }
  }
  // Taken before the move, which empties device but leaves the object where it is.
  InputDevice& ref = *device;
  devices_.push_back(std::move(device));
  if (kind == DeviceKind::Touchscreen || kind == DeviceKind::Pen)
    Log::Info(std::string("Input: ") + DeviceKindName(kind) + " added (" + ref.Name() + ")");
  // Raised after the device is stored, so a listener can already find it through GetDevice.
  deviceAdded.Invoke(ref);
  return ref;
}

// Matches anywhere in the name and in any case, so "USB Stylus" counts as a pen.
bool InputSystem::LooksLikePen(std::string_view deviceName) {
  std::string lower(deviceName);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.find("pen") != std::string::npos || lower.find("stylus") != std::string::npos;
}

// ---- real events ------------------------------------------------------------------------------

InputSystem::PrimaryPointerState InputSystem::PrimaryPointer() const {
  if (touchscreen_)
    for (const Touch& t : touchscreen_->Touches())
      if (t.phase != TouchPhase::Ended || t.pressedThisFrame)
        return {t.position, t.pressedThisFrame};
  if (pen_ && (pen_->Tip().IsPressed() || pen_->Tip().WasPressedThisFrame()))
    return {pen_->Position(), pen_->Tip().WasPressedThisFrame()};
  return {mouse_->Position(), mouse_->Left().WasPressedThisFrame()};
}

void InputSystem::SetEventPump(std::function<void()> pump) { pump_ = std::move(pump); }

void InputSystem::HandleEvent(const InputEvent& e) {
  if (!liveInput_) return;
  queue_.push_back(e);
}

// ---- synthetic events ---------------------------------------------------------------------------

void InputSystem::InjectPointer(PointerEvent e) {
  // The event carries a plain time, not an optional, so a negative value stands for "now".
  if (e.time < 0) e.time = Time::RealtimeSinceStartup();
  queue_.emplace_back(e);
}

// Positions passed to the Inject methods are already in game coordinates: no y flip and no touch
// mapper is applied to them.
void InputSystem::InjectMouseMove(Vec2 position, std::optional<double> time) {
  PointerEvent p;
  p.kind = PointerEvent::Kind::Move;
  p.device = PointerDevice::Mouse;
  p.position = position;
  p.time = StampOrNow(time);
  queue_.emplace_back(p);
}

// Press and release go through the same device checks as real clicks, so a release without a press
// may be refused when applied.
void InputSystem::InjectMouseButton(MouseButton button, bool down, Vec2 position,
                                    std::optional<double> time) {
  PointerEvent p;
  p.kind = down ? PointerEvent::Kind::Down : PointerEvent::Kind::Up;
  p.device = PointerDevice::Mouse;
  p.button = button;
  p.position = position;
  p.time = StampOrNow(time);
  queue_.emplace_back(p);
}

void InputSystem::InjectMouseScroll(Vec2 delta, std::optional<double> time) {
  queue_.emplace_back(ScrollEvent{delta, StampOrNow(time)});
}

void InputSystem::InjectTouch(PointerEvent::Kind kind, int touchId, Vec2 position, float pressure,
                              Vec2 radius, std::optional<double> time) {
  PointerEvent p;
  p.kind = kind;
  p.device = PointerDevice::Touch;
  // Used as given, without going through fingerIds_, so the caller must keep the same id from
  // press to release.
  p.id = touchId;
  p.position = position;
  p.pressure = pressure;
  p.radius = radius;
  p.time = StampOrNow(time);
  queue_.emplace_back(p);
}

void InputSystem::InjectPen(PointerEvent::Kind kind, Vec2 position, float pressure,
                            std::optional<Vec2> tilt, float twist, std::optional<double> time) {
  PointerEvent p;
  p.kind = kind;
  p.device = PointerDevice::Pen;
  p.position = position;
  p.pressure = pressure;
  // Keeps "no tilt reported" apart from a tilt of zero, since p.tilt is the default Vec2 when none
  // was passed.
  p.hasTilt = tilt.has_value();
  p.tilt = tilt.value_or(Vec2{});
  p.twist = twist;
  p.time = StampOrNow(time);
  queue_.emplace_back(p);
}

void InputSystem::InjectKey(Key key, bool down, std::optional<double> time) {
  queue_.emplace_back(KeyEvent{key, down, StampOrNow(time)});
}

void InputSystem::InjectText(std::string text, std::optional<double> time) {
  queue_.emplace_back(TextInputEvent{std::move(text), StampOrNow(time)});
}

}  // namespace engine
