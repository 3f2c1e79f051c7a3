#include "platform/web/WebBackend.hpp"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/input/GamepadSystem.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/render/Screen.hpp"

// The page's sound (OpenAL's audio context) stops and starts again with the page's visibility.
// (clang-format takes JavaScript for C++ and breaks it: this stays as written.)
// clang-format off
EM_JS(void, vardo_set_sound_running, (int running), {
  if (typeof AL == "undefined" || !AL.currentCtx || !AL.currentCtx.audioCtx) return;
  var context = AL.currentCtx.audioCtx;
  if (running && context.state == "suspended") context.resume();
  else if (!running && context.state == "running") context.suspend();
});
// clang-format on

namespace web {

using engine::Key;
using engine::Log;

namespace {

void SetPageSoundRunning(bool running) { vardo_set_sound_running(running ? 1 : 0); }

struct WebKeyName {
  std::string_view code;
  Key key;
};

// The browser's names of the keys that are not a letter or a digit.
constexpr WebKeyName kWebKeys[] = {
    {"Escape", Key::Escape},
    {"Space", Key::Space},
    {"Enter", Key::Return},
    {"NumpadEnter", Key::KeypadEnter},
    {"Backspace", Key::Backspace},
    {"Tab", Key::Tab},
    {"Backquote", Key::Backquote},
    {"Minus", Key::Minus},
    {"Equal", Key::Equals},
    {"BracketLeft", Key::LeftBracket},
    {"BracketRight", Key::RightBracket},
    {"Backslash", Key::Backslash},
    {"Semicolon", Key::Semicolon},
    {"Quote", Key::Quote},
    {"Comma", Key::Comma},
    {"Period", Key::Period},
    {"Slash", Key::Slash},
    {"Delete", Key::Delete},
    {"ArrowLeft", Key::Left},
    {"ArrowRight", Key::Right},
    {"ArrowUp", Key::Up},
    {"ArrowDown", Key::Down},
    {"Home", Key::Home},
    {"End", Key::End},
    {"PageUp", Key::PageUp},
    {"PageDown", Key::PageDown},
    {"Insert", Key::Insert},
    {"CapsLock", Key::CapsLock},
    {"ShiftLeft", Key::LeftShift},
    {"ShiftRight", Key::RightShift},
    {"ControlLeft", Key::LeftCtrl},
    {"ControlRight", Key::RightCtrl},
    {"AltLeft", Key::LeftAlt},
    {"AltRight", Key::RightAlt},
    {"MetaLeft", Key::LeftMeta},
    {"MetaRight", Key::RightMeta},
};

constexpr engine::GamepadButton kStandardButtons[] = {
    engine::GamepadButton::A,
    engine::GamepadButton::B,
    engine::GamepadButton::X,
    engine::GamepadButton::Y,
    engine::GamepadButton::LeftShoulder,
    engine::GamepadButton::RightShoulder,
    engine::GamepadButton::Invalid,
    engine::GamepadButton::Invalid,  // the triggers are axes
    engine::GamepadButton::Back,
    engine::GamepadButton::Start,
    engine::GamepadButton::LeftStick,
    engine::GamepadButton::RightStick,
    engine::GamepadButton::DpadUp,
    engine::GamepadButton::DpadDown,
    engine::GamepadButton::DpadLeft,
    engine::GamepadButton::DpadRight,
    engine::GamepadButton::Guide,
};

// A stick or trigger moves the game only past this much, as the desktop's controllers do.
constexpr float kWebPadDeadZone = 0.02f;

}  // namespace

Key KeyFromCode(std::string_view code) {
  if (code.size() == 4 && code.substr(0, 3) == "Key") return engine::KeyOfCharacter(code[3]);
  if (code.size() == 6 && code.substr(0, 5) == "Digit") return engine::KeyOfCharacter(code[5]);
  if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
    const int n = code.size() == 2 ? code[1] - '0' : (code[1] - '0') * 10 + (code[2] - '0');
    if (n >= 1 && n <= 12) return static_cast<Key>(static_cast<std::int32_t>(Key::F1) + n - 1);
  }
  for (const WebKeyName& k : kWebKeys)
    if (k.code == code) return k.key;
  return Key::Unknown;
}

engine::GamepadButton GamepadButtonFromStandard(int index) {
  if (index < 0 || index >= static_cast<int>(std::size(kStandardButtons)))
    return engine::GamepadButton::Invalid;
  return kStandardButtons[index];
}

std::unique_ptr<WebBackend> WebBackend::Open(const char* canvas) {
  std::unique_ptr<WebBackend> backend(new WebBackend());
  backend->canvas_ = canvas;
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = false;
  attributes.depth = false;
  attributes.stencil = false;
  attributes.antialias = false;
  attributes.preserveDrawingBuffer = false;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_LOW_POWER;
  backend->context_ = emscripten_webgl_create_context(canvas, &attributes);
  if (backend->context_ <= 0) {
    Log::Error("Render: this browser gives the page no WebGL 2");
    return nullptr;
  }
  emscripten_webgl_make_context_current(backend->context_);
  backend->device_ = WebGlRenderDevice::Create(engine::Screen::kWidth, engine::Screen::kHeight);
  if (!backend->device_) return nullptr;
  backend->FitCanvas();
  backend->Listen();
  return backend;
}

WebBackend::~WebBackend() {
  const char* c = canvas_.c_str();
  emscripten_set_touchstart_callback(c, nullptr, true, nullptr);
  emscripten_set_touchmove_callback(c, nullptr, true, nullptr);
  emscripten_set_touchend_callback(c, nullptr, true, nullptr);
  emscripten_set_touchcancel_callback(c, nullptr, true, nullptr);
  emscripten_set_mousedown_callback(c, nullptr, true, nullptr);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
  emscripten_set_visibilitychange_callback(nullptr, true, nullptr);
  device_.reset();
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

void WebBackend::Listen() {
  const char* c = canvas_.c_str();
  emscripten_set_touchstart_callback(c, this, true, &WebBackend::OnTouch);
  emscripten_set_touchmove_callback(c, this, true, &WebBackend::OnTouch);
  emscripten_set_touchend_callback(c, this, true, &WebBackend::OnTouch);
  emscripten_set_touchcancel_callback(c, this, true, &WebBackend::OnTouch);
  emscripten_set_mousedown_callback(c, this, true, &WebBackend::OnMouse);
  // Moves and the release anywhere on the page, so a drag that leaves the canvas still ends.
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true,
                                    &WebBackend::OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebBackend::OnMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebBackend::OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebBackend::OnKey);
  emscripten_set_visibilitychange_callback(this, true, &WebBackend::OnVisibility);
}

void WebBackend::FitCanvas() {
  double w = 0, h = 0;
  emscripten_get_element_css_size(canvas_.c_str(), &w, &h);
  // The canvas holds at most as many pixels as show the game's frame one to one: the frame is
  // drawn at the game's own screen size, so a finer canvas (a phone at three device pixels to
  // one) would only fill more pixels each frame to show the same picture, which a phone's
  // GPU pays for in frames. The browser scales the canvas the rest of the way.
  const double fit =
      w > 0 && h > 0 ? std::min(w / engine::Screen::kWidth, h / engine::Screen::kHeight) : 1.0;
  const double ratio = std::min(emscripten_get_device_pixel_ratio(), std::max(1.0, 1.0 / fit));
  const int pw = std::max(1, static_cast<int>(w * ratio + 0.5));
  const int ph = std::max(1, static_cast<int>(h * ratio + 0.5));
  cssWidth_ = w;
  cssHeight_ = h;
  if (pw != pixelWidth_ || ph != pixelHeight_) {
    pixelWidth_ = pw;
    pixelHeight_ = ph;
    emscripten_set_canvas_element_size(canvas_.c_str(), pw, ph);
  }
}

engine::Vec2 WebBackend::CanvasToScreen(double x, double y) const {
  const double sw = engine::Screen::kWidth, sh = engine::Screen::kHeight;
  if (cssWidth_ <= 0 || cssHeight_ <= 0) return {};
  const double scale = std::min(cssWidth_ / sw, cssHeight_ / sh);
  const double left = (cssWidth_ - sw * scale) / 2, top = (cssHeight_ - sh * scale) / 2;
  return {static_cast<float>((x - left) / scale), static_cast<float>(sh - (y - top) / scale)};
}

void WebBackend::Present() {
  emscripten_webgl_make_context_current(context_);
  FitCanvas();
  device_->PresentFrame(pixelWidth_, pixelHeight_);
}

EM_BOOL WebBackend::OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
  auto& b = *static_cast<WebBackend*>(self);
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    engine::PointerEvent p;
    p.device = engine::PointerDevice::Touch;
    p.position = b.CanvasToScreen(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      p.kind = engine::PointerEvent::Kind::Down;
      p.id = b.fingerIds_[t.identifier] = b.nextFingerId_++;
    } else {
      auto it = b.fingerIds_.find(t.identifier);
      if (it == b.fingerIds_.end()) continue;
      p.id = it->second;
      if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        p.kind = engine::PointerEvent::Kind::Move;
      } else {
        p.kind = engine::PointerEvent::Kind::Up;
        p.pressure = 0;
        b.fingerIds_.erase(it);
      }
    }
    b.pending_.emplace_back(p);
  }
  return EM_TRUE;  // the browser's own scrolling, zoom and emulated mouse stay out of it
}

EM_BOOL WebBackend::OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
  auto& b = *static_cast<WebBackend*>(self);
  engine::PointerEvent p;
  p.device = engine::PointerDevice::Mouse;
  p.position = b.CanvasToScreen(static_cast<double>(e->targetX), static_cast<double>(e->targetY));
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      if (e->button != 0) return EM_FALSE;
      b.mouseDown_ = true;
      p.kind = engine::PointerEvent::Kind::Down;
      p.button = engine::MouseButton::Left;
      break;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      if (e->button != 0 || !b.mouseDown_) return EM_FALSE;
      b.mouseDown_ = false;
      p.kind = engine::PointerEvent::Kind::Up;
      p.button = engine::MouseButton::Left;
      p.pressure = 0;
      break;
    default:
      p.kind = engine::PointerEvent::Kind::Move;
      p.pressure = b.mouseDown_ ? 1 : 0;
      break;
  }
  b.pending_.emplace_back(p);
  return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

EM_BOOL WebBackend::OnKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
  auto& b = *static_cast<WebBackend*>(self);
  const Key key = KeyFromCode(e->code);
  const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
  if (down && e->key[0] && !e->key[1] && !e->ctrlKey && !e->metaKey)
    b.pending_.emplace_back(engine::TextInputEvent{e->key});
  if (key == Key::Unknown || (down && e->repeat)) return EM_FALSE;
  b.pending_.emplace_back(engine::KeyEvent{key, down});
  // The game's own keys do not scroll the page or step back through its history.
  return key == Key::Space || key == Key::Up || key == Key::Down || key == Key::Left ||
                 key == Key::Right || key == Key::Backspace || key == Key::Backquote
             ? EM_TRUE
             : EM_FALSE;
}

EM_BOOL WebBackend::OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
  auto& b = *static_cast<WebBackend*>(self);
  const engine::WindowEvent event =
      e->hidden ? engine::WindowEvent::Minimised : engine::WindowEvent::Restored;
  Log::Info(e->hidden ? "Page: hidden, the game pauses" : "Page: shown again");
  // A hidden page gets no frames, so the pause is told now, not at the next frame; the sound
  // stops with it (the page's timer that feeds it slows to a crawl in the background).
  if (engine::Engine::Exists())
    engine::DeliverWindowEvent(event);
  else
    b.windowEvents_.push_back(event);
  SetPageSoundRunning(!e->hidden);
  return EM_FALSE;
}

void WebBackend::PollEvents() {
  for (engine::WindowEvent w : windowEvents_) engine::DeliverWindowEvent(w);
  windowEvents_.clear();
  if (auto* input = engine::InputSystem::Current()) {
    for (const engine::InputEvent& e : pending_) input->HandleEvent(e);
  }
  pending_.clear();
  PollGamepads();
}

void WebBackend::PollGamepads() {
  auto* system = engine::GamepadSystem::Current();
  if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
  const int count = std::min(emscripten_get_num_gamepads(), static_cast<int>(pads_.size()));
  for (int i = 0; i < static_cast<int>(pads_.size()); ++i) {
    PadState& was = pads_[static_cast<std::size_t>(i)];
    EmscriptenGamepadEvent state{};
    const bool connected = i < count &&
                           emscripten_get_gamepad_status(i, &state) == EMSCRIPTEN_RESULT_SUCCESS &&
                           state.connected;
    if (connected != was.connected) {
      was = PadState{};
      was.connected = connected;
      if (system)
        system->HandleEvent({connected ? engine::GamepadEvent::Kind::Connected
                                       : engine::GamepadEvent::Kind::Disconnected});
    }
    if (!connected || !system) continue;
    for (int n = 0; n < state.numButtons && n < 64; ++n) {
      const engine::GamepadButton button = GamepadButtonFromStandard(n);
      if (button == engine::GamepadButton::Invalid) continue;
      const bool down = state.digitalButton[n] != 0;
      bool& held = was.buttons[static_cast<std::size_t>(button)];
      if (down == held) continue;
      held = down;
      engine::GamepadEvent g;
      g.kind = engine::GamepadEvent::Kind::Button;
      g.button = button;
      g.down = down;
      system->HandleEvent(g);
    }
    // Sticks as the standard layout gives them; the triggers are its buttons 6 and 7.
    const float axes[engine::kGamepadAxisCount] = {
        state.numAxes > 0 ? static_cast<float>(state.axis[0]) : 0.0f,
        state.numAxes > 1 ? static_cast<float>(state.axis[1]) : 0.0f,
        state.numAxes > 2 ? static_cast<float>(state.axis[2]) : 0.0f,
        state.numAxes > 3 ? static_cast<float>(state.axis[3]) : 0.0f,
        state.numButtons > 6 ? static_cast<float>(state.analogButton[6]) : 0.0f,
        state.numButtons > 7 ? static_cast<float>(state.analogButton[7]) : 0.0f};
    for (int a = 0; a < engine::kGamepadAxisCount; ++a) {
      float& last = was.axes[static_cast<std::size_t>(a)];
      const float value = std::abs(axes[a]) < kWebPadDeadZone ? 0.0f : axes[a];
      if (value == last) continue;
      last = value;
      engine::GamepadEvent g;
      g.kind = engine::GamepadEvent::Kind::Axis;
      g.axis = static_cast<engine::GamepadAxis>(a);
      g.value = value;
      system->HandleEvent(g);
    }
  }
}

bool WebBackend::Fullscreen() const {
  EmscriptenFullscreenChangeEvent status{};
  emscripten_get_fullscreen_status(&status);
  return status.isFullscreen;
}

void WebBackend::ToggleFullscreen() {
  if (Fullscreen()) {
    emscripten_exit_fullscreen();
    return;
  }
  EmscriptenFullscreenStrategy strategy{};
  strategy.scaleMode = EMSCRIPTEN_FULLSCREEN_SCALE_ASPECT;
  strategy.canvasResolutionScaleMode = EMSCRIPTEN_FULLSCREEN_CANVAS_SCALE_HIDEF;
  strategy.filteringMode = EMSCRIPTEN_FULLSCREEN_FILTERING_DEFAULT;
  emscripten_request_fullscreen_strategy(canvas_.c_str(), true, &strategy);
}

engine::WindowPlace WebBackend::Place() const {
  return {0, 0, static_cast<int>(cssWidth_), static_cast<int>(cssHeight_)};
}

std::unique_ptr<engine::RenderBackend> WebDisplay::OpenWindow(int, int) {
  return WebBackend::Open();
}

std::unique_ptr<engine::RenderBackend> WebDisplay::OpenSurface() {
  Log::Error("Render: a page draws only into its canvas; there is no offscreen surface");
  return nullptr;
}

}  // namespace web
