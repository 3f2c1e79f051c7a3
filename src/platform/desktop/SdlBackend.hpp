#pragma once
// Draws with an SDL renderer: into a desktop window (letterboxed, resizable, Alt+Enter for
// borderless fullscreen, the machine's input and game controllers reaching the engine) or into
// a software surface with no window at all.
#include <SDL.h>

#include <memory>

#include "engine/Math.hpp"
#include "engine/render/RenderBackend.hpp"
#include "platform/desktop/SdlInput.hpp"
#include "platform/desktop/SdlRenderDevice.hpp"

namespace desktop {

class SdlBackend : public engine::RenderBackend, public engine::Window {
 public:
  // A window of that many physical pixels showing the logical screen. Where there is no display
  // SDL falls back to its offscreen driver. Null, with an error line, if SDL cannot make one.
  static std::unique_ptr<SdlBackend> OpenWindow(int width = 450, int height = 800);
  // A software surface of the logical size: tests, benchmarks and headless screenshots.
  // Needs no display and no SDL video subsystem.
  static std::unique_ptr<SdlBackend> OpenSurface();
  ~SdlBackend() override;

  engine::RenderDevice* Device() override { return device_.get(); }
  void Present() override;
  void PollEvents() override;
  engine::Window* GetWindow() override { return window_ ? this : nullptr; }
  std::string Name() const override;

  // ---- the window ------------------------------------------------------------------------
  bool Fullscreen() const override;
  void ToggleFullscreen() override;
  engine::WindowPlace Place() const override;
  void SetSize(int width, int height) override;
  bool OnADisplay(int x, int y) const override;
  void SetPosition(int x, int y) override;
  SDL_Window* SdlWindow() const { return window_.get(); }

  // The window's size in the units of SDL's touch positions; the letterbox follows from it.
  // Shared with the touch mapping, which may outlive the backend.
  struct WindowSize {
    int width = 0, height = 0;
  };
  // A touch position (0..1 across the window, top-left origin) in logical screen pixels
  // (bottom-left origin), through the same letterbox SDL draws with.
  static engine::Vec2 TouchToScreen(const WindowSize& size, float nx, float ny);

 private:
  SdlBackend() = default;
  void HandleWindowEvent(const SDL_WindowEvent& e);
  void ConnectInput();
  // SDL's software renderer on a window: the frame is drawn into surface_ by a software
  // renderer of its own, so the device can fill faces straight into its pixels. False, with
  // nothing made, where that cannot be done.
  bool DrawIntoOwnSurface();
  // Copies surface_ into the window's surface, letterboxed.
  void ShowOwnSurface();

  struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  };
  struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
  };
  struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
  };

  bool videoStarted_ = false;
  std::unique_ptr<SDL_Surface, SurfaceDeleter> surface_;
  std::unique_ptr<SDL_Window, WindowDeleter> window_;
  std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
  // Draws into surface_ under a software window; the window's renderer then draws nothing
  // and only keeps SDL's mouse scaling to the logical screen.
  std::unique_ptr<SDL_Renderer, RendererDeleter> surfaceRenderer_;
  bool reportedNoWindowSurface_ = false;
  // The window's pixels seen as ARGB when they are 32-bit RGB: the same bytes, so the frame is
  // copied into them without a conversion. Made again when the window's surface changes.
  std::unique_ptr<SDL_Surface, SurfaceDeleter> windowAsArgb_;
  std::unique_ptr<SdlRenderDevice> device_;
  SDL_Texture* frame_ = nullptr;  // the window's frame; freed before the renderer
  std::unique_ptr<SdlGamepads> gamepads_;
  std::unique_ptr<SdlInput> input_;
  bool vsync_ = false;
  bool presented_ = false;
  Uint64 lastPresent_ = 0;
  std::shared_ptr<WindowSize> windowSize_ = std::make_shared<WindowSize>();
  std::shared_ptr<SdlBackend*> self_;  // the event pump reaches the backend only while it lives
  bool inputConnected_ = false;
};

}  // namespace desktop
