#pragma once
// Draws with an SDL renderer: into a desktop window (letterboxed, resizable, Alt+Enter for
// borderless fullscreen) or into a software surface with no window at all.
#include <SDL.h>

#include <memory>

#include "engine/Math.hpp"
#include "engine/render/GpuTexture.hpp"
#include "engine/render/RenderBackend.hpp"

namespace engine {

class SdlBackend : public RenderBackend {
 public:
  // A window of that many physical pixels showing the logical screen. Where there is no display
  // SDL falls back to its offscreen driver. Null, with an error line, if SDL cannot make one.
  static std::unique_ptr<SdlBackend> OpenWindow(int width = 450, int height = 800);
  // A software surface of the logical size: tests, benchmarks and headless screenshots.
  // Needs no display and no SDL video subsystem.
  static std::unique_ptr<SdlBackend> OpenSurface();
  ~SdlBackend() override;

  const RenderDevice* Device() const override { return device_.get(); }
  SDL_Texture* FrameTarget() const override;
  SDL_Surface* FramePixels() const override { return window_ ? nullptr : surface_.get(); }
  void Present() override;
  void PollEvents() override;
  bool HasWindow() const override { return window_ != nullptr; }
  std::string Name() const override;

  void ToggleFullscreen();
  bool Fullscreen() const;
  SDL_Window* Window() const { return window_.get(); }

  // The window's size in the units of SDL's touch positions; the letterbox follows from it.
  // Shared with the touch mapper, which may outlive the backend.
  struct WindowSize {
    int width = 0, height = 0;
  };
  // A touch position (0..1 across the window, top-left origin) in logical screen pixels
  // (bottom-left origin), through the same letterbox SDL draws with.
  static Vec2 TouchToScreen(const WindowSize& size, float nx, float ny);

 private:
  SdlBackend() = default;
  void HandleWindowEvent(const SDL_WindowEvent& e);
  void ConnectInput();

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
  std::unique_ptr<RenderDevice> device_;
  GpuTexture frame_;
  bool vsync_ = false;
  bool presented_ = false;
  Uint64 lastPresent_ = 0;
  std::shared_ptr<WindowSize> windowSize_ = std::make_shared<WindowSize>();
  std::shared_ptr<SdlBackend*> self_;  // the event pump reaches the backend only while it lives
  bool inputConnected_ = false;
};

}  // namespace engine
