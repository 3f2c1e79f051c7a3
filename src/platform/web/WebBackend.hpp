#pragma once
// The page's canvas as the game's window: WebGL 2 draws into it at the phone's own pixel
// density, the logical portrait screen letterboxed inside; touches (each finger its own
// pointer), the mouse, keys and game pads reach the engine as its own events; a hidden page
// pauses the game as a minimised window does.
#include <emscripten/html5.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Gamepad.hpp"
#include "engine/platform/Display.hpp"
#include "engine/platform/InputEvents.hpp"
#include "engine/platform/Window.hpp"
#include "engine/render/RenderBackend.hpp"
#include "platform/web/WebGlRenderDevice.hpp"

namespace web {

// The game's key for a browser key code ("KeyA", "Digit1", "ArrowLeft", "Escape" ...);
// Unknown for one the game has no code for.
engine::Key KeyFromCode(std::string_view code);
// A pad's button in the browser's standard layout (0 is the bottom face button).
engine::GamepadButton GamepadButtonFromStandard(int index);

class WebBackend : public engine::RenderBackend, public engine::Window {
 public:
  // The canvas of the page ("#canvas"); null, with an error line, when WebGL 2 is not there.
  static std::unique_ptr<WebBackend> Open(const char* canvas = "#canvas");
  ~WebBackend() override;

  engine::RenderDevice* Device() override { return device_.get(); }
  void Present() override;
  void PollEvents() override;
  engine::Window* GetWindow() override { return this; }
  std::string Name() const override { return "WebGL 2"; }

  bool Fullscreen() const override;
  void ToggleFullscreen() override;
  engine::WindowPlace Place() const override;
  // A page cannot be moved or sized by the game.
  void SetSize(int, int) override {}
  bool OnADisplay(int, int) const override { return true; }
  void SetPosition(int, int) override {}

  // A place on the canvas (CSS pixels from its top-left corner) on the logical screen
  // (bottom-left origin, y up), through the same letterbox the frame is drawn with.
  engine::Vec2 CanvasToScreen(double x, double y) const;

 private:
  WebBackend() = default;
  void Listen();
  void FitCanvas();
  void PollGamepads();
  static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self);
  static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self);
  static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* self);
  static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* e, void* self);

  std::string canvas_;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
  std::unique_ptr<WebGlRenderDevice> device_;
  double cssWidth_ = 0, cssHeight_ = 0;
  int pixelWidth_ = 0, pixelHeight_ = 0;
  std::vector<engine::InputEvent> pending_;
  std::vector<engine::WindowEvent> windowEvents_;
  std::map<long, int> fingerIds_;  // the browser's touch identifiers -> small ids of our own
  int nextFingerId_ = 1;
  bool mouseDown_ = false;
  struct PadState {
    bool connected = false;
    std::array<bool, engine::kGamepadButtonCount> buttons{};
    std::array<float, engine::kGamepadAxisCount> axes{};
  };
  std::array<PadState, 4> pads_{};
};

class WebDisplay : public engine::Display {
 public:
  // The page has one window, its canvas, whatever size is asked for.
  std::unique_ptr<engine::RenderBackend> OpenWindow(int width, int height) override;
  // No offscreen surface: the page draws only into its canvas.
  std::unique_ptr<engine::RenderBackend> OpenSurface() override;
};

}  // namespace web
