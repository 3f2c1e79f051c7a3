#include "platform/desktop/SdlBackend.hpp"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/input/GamepadSystem.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/platform/Window.hpp"
#include "engine/render/Screen.hpp"

namespace desktop {

using engine::Log;
using engine::Screen;
using engine::Vec2;

namespace {

// Without vertical sync, frames are paced a hair faster than a 60 Hz display, so the pacing
// itself never makes a frame late.
constexpr double kFrameSeconds = 1.0 / 60.0 - 0.0002;

// Sleeps until the performance counter reaches `due`: one sleep to shortly before it, then
// short sleeps, never spinning. A timed sleep wakes up to about a tenth of a millisecond late
// on Linux, so the long one stops a millisecond early and the short ones mop up.
void SleepUntil(Uint64 due) {
  const auto frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  constexpr double kShortSeconds = 0.001;
  for (Uint64 now = SDL_GetPerformanceCounter(); now < due; now = SDL_GetPerformanceCounter()) {
    const double left = static_cast<double>(due - now) / frequency;
    const double nap = left > 2 * kShortSeconds ? left - kShortSeconds : std::min(left, 0.0002);
    std::this_thread::sleep_for(std::chrono::duration<double>(nap));
  }
}

// SDL's software renderer draws into the window's surface, and by default SDL shows that
// surface through a GL texture, loading the whole GL driver (tens of MB) for one copy a frame.
// Asked for the software renderer, the surface goes to the window as X images instead, unless
// the framebuffer hint says otherwise.
void KeepSoftwareWindowOffGl() {
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (driver && SDL_strcasecmp(driver, "software") == 0 &&
      !SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION))
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

}  // namespace

Vec2 SdlBackend::TouchToScreen(const WindowSize& size, float nx, float ny) {
  float w = static_cast<float>(std::max(size.width, 1));
  float h = static_cast<float>(std::max(size.height, 1));
  float scale = std::min(w / Screen::kWidth, h / Screen::kHeight);
  float offX = (w - Screen::kWidth * scale) * 0.5f;
  float offY = (h - Screen::kHeight * scale) * 0.5f;
  float x = (nx * w - offX) / scale;
  float y = (ny * h - offY) / scale;
  return {x, Screen::kHeight - y};
}

std::unique_ptr<SdlBackend> SdlBackend::OpenSurface() {
  std::unique_ptr<SdlBackend> b(new SdlBackend());
  b->surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, Screen::kWidth, Screen::kHeight, 32,
                                                   SDL_PIXELFORMAT_ARGB8888));
  if (!b->surface_) {
    Log::Error(std::string("Render: cannot make the software surface: ") + SDL_GetError());
    return nullptr;
  }
  b->renderer_.reset(SDL_CreateSoftwareRenderer(b->surface_.get()));
  if (!b->renderer_) {
    Log::Error(std::string("Render: cannot make the software renderer: ") + SDL_GetError());
    return nullptr;
  }
  b->device_ = std::make_unique<SdlRenderDevice>(b->renderer_.get(), nullptr, b->surface_.get());
  return b;
}

std::unique_ptr<SdlBackend> SdlBackend::OpenWindow(int width, int height) {
  std::unique_ptr<SdlBackend> b(new SdlBackend());
  KeepSoftwareWindowOffGl();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Warning(std::string("Render: no display (") + SDL_GetError() +
                 "); trying SDL's offscreen driver");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      Log::Error(std::string("Render: SDL video cannot start: ") + SDL_GetError());
      return nullptr;
    }
  }
  b->videoStarted_ = true;

  // Fit the phone shape on smaller displays.
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && height > usable.h - 40) {
    float s = static_cast<float>(usable.h - 40) / static_cast<float>(height);
    width = std::max(90, static_cast<int>(static_cast<float>(width) * s));
    height = std::max(160, static_cast<int>(static_cast<float>(height) * s));
  }
  b->window_.reset(SDL_CreateWindow("Vardo Siege", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    width, height,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!b->window_) {
    Log::Error(std::string("Render: cannot open the window: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetWindowMinimumSize(b->window_.get(), 180, 320);
  b->renderer_.reset(SDL_CreateRenderer(
      b->window_.get(), -1,
      SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE));
  if (!b->renderer_) {
    Log::Warning(std::string("Render: no accelerated renderer (") + SDL_GetError() +
                 "); using the software one");
    b->renderer_.reset(SDL_CreateRenderer(b->window_.get(), -1,
                                          SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE));
  }
  if (!b->renderer_) {
    Log::Error(std::string("Render: cannot make a renderer for the window: ") + SDL_GetError());
    return nullptr;
  }
  SDL_RendererInfo info;
  // SDL's software renderer says it has vertical sync when asked for it, yet shows each frame
  // at once (X images wait for nothing): it would draw hundreds of frames a second, so it is
  // paced here like any renderer without vertical sync.
  if (SDL_GetRendererInfo(b->renderer_.get(), &info) == 0)
    b->vsync_ =
        (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && SDL_strcasecmp(info.name, "software") != 0;
  // SDL scales and letterboxes the logical screen, and scales mouse positions back to it.
  SDL_RenderSetLogicalSize(b->renderer_.get(), Screen::kWidth, Screen::kHeight);
  if (!b->DrawIntoOwnSurface()) {
    SDL_Texture* frame =
        SDL_CreateTexture(b->renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                          Screen::kWidth, Screen::kHeight);
    if (!frame) {
      Log::Error(std::string("Render: cannot make the frame texture: ") + SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
    b->frame_ = frame;
    b->device_ = std::make_unique<SdlRenderDevice>(b->renderer_.get(), frame, nullptr);
  }
  SDL_GetWindowSize(b->window_.get(), &b->windowSize_->width, &b->windowSize_->height);
  b->input_ = std::make_unique<SdlInput>(
      [size = b->windowSize_](float nx, float ny) { return TouchToScreen(*size, nx, ny); });
  b->gamepads_ = std::make_unique<SdlGamepads>();
  if (auto* pads = engine::GamepadSystem::Current())
    pads->SetAttachedAtStart(b->gamepads_->Count());
  b->self_ = std::make_shared<SdlBackend*>(b.get());
  b->ConnectInput();
  Log::Info(std::string("Render: window ") + std::to_string(width) + " x " +
            std::to_string(height) + " on " + SDL_GetCurrentVideoDriver() + ", renderer " +
            info.name);
  return b;
}

SdlBackend::~SdlBackend() {
  // The frame texture before its renderer, the renderer before its window, all before SDL.
  self_.reset();
  gamepads_.reset();
  device_.reset();
  surfaceRenderer_.reset();
  windowAsArgb_.reset();
  if (frame_ && renderer_) SDL_DestroyTexture(frame_);
  frame_ = nullptr;
  renderer_.reset();
  window_.reset();
  surface_.reset();
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string SdlBackend::Name() const { return window_ ? "window" : "surface"; }

bool SdlBackend::DrawIntoOwnSurface() {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_.get(), &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE))
    return false;
  std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(SDL_CreateRGBSurfaceWithFormat(
      0, Screen::kWidth, Screen::kHeight, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) return false;
  // The frame is copied over the window's pixels, never blended onto them.
  SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_NONE);
  std::unique_ptr<SDL_Renderer, RendererDeleter> renderer(
      SDL_CreateSoftwareRenderer(surface.get()));
  if (!renderer) return false;
  surface_ = std::move(surface);
  surfaceRenderer_ = std::move(renderer);
  device_ = std::make_unique<SdlRenderDevice>(surfaceRenderer_.get(), nullptr, surface_.get());
  return true;
}

void SdlBackend::ShowOwnSurface() {
  SDL_RenderFlush(surfaceRenderer_.get());  // the frame's queued draws land in its pixels
  SDL_Surface* out = SDL_GetWindowSurface(window_.get());
  if (!out) {
    if (!reportedNoWindowSurface_)  // once: it would repeat every frame
      Log::Error(std::string("Render: cannot reach the window's pixels: ") + SDL_GetError());
    reportedNoWindowSurface_ = true;
    return;
  }
  // The logical screen as large as it fits, centred, bars on the two other sides.
  const float scale = std::min(static_cast<float>(out->w) / Screen::kWidth,
                               static_cast<float>(out->h) / Screen::kHeight);
  SDL_Rect shown{0, 0, out->w, out->h};
  if (static_cast<float>(Screen::kWidth) * scale < static_cast<float>(out->w) - 0.5f)
    shown.w = static_cast<int>(static_cast<float>(Screen::kWidth) * scale);
  else
    shown.h = std::min(out->h, static_cast<int>(static_cast<float>(Screen::kHeight) * scale));
  shown.x = (out->w - shown.w) / 2;
  shown.y = (out->h - shown.h) / 2;
  if (shown.w != out->w || shown.h != out->h) {
    const Uint32 bar = SDL_MapRGB(out->format, 8, 8, 12);
    const SDL_Rect bars[4] = {{0, 0, out->w, shown.y},
                              {0, shown.y + shown.h, out->w, out->h - shown.y - shown.h},
                              {0, shown.y, shown.x, shown.h},
                              {shown.x + shown.w, shown.y, out->w - shown.x - shown.w, shown.h}};
    for (const SDL_Rect& r : bars)
      if (r.w > 0 && r.h > 0) SDL_FillRect(out, &r, bar);
  }
  // The window ignores the frame's alpha byte: copying the frame as it is does what SDL's
  // conversion would, in well under its time.
  SDL_Surface* into = out;
  if (out->format->format == SDL_PIXELFORMAT_RGB888 && !SDL_MUSTLOCK(out)) {
    if (!windowAsArgb_ || windowAsArgb_->pixels != out->pixels || windowAsArgb_->w != out->w ||
        windowAsArgb_->h != out->h || windowAsArgb_->pitch != out->pitch)
      windowAsArgb_.reset(SDL_CreateRGBSurfaceWithFormatFrom(out->pixels, out->w, out->h, 32,
                                                             out->pitch, SDL_PIXELFORMAT_ARGB8888));
    if (windowAsArgb_) into = windowAsArgb_.get();
  }
  // One copy a frame: straight when the sizes match, else scaled once.
  if (shown.w == Screen::kWidth && shown.h == Screen::kHeight)
    SDL_BlitSurface(surface_.get(), nullptr, into, &shown);
  else if (shown.w > 0 && shown.h > 0)
    SDL_BlitScaled(surface_.get(), nullptr, into, &shown);
  SDL_UpdateWindowSurface(window_.get());
}

void SdlBackend::Present() {
  if (!window_) return;
  if (surfaceRenderer_) {
    ShowOwnSurface();
  } else {
    SDL_Renderer* r = renderer_.get();
    SDL_SetRenderTarget(r, nullptr);
    // The letterbox bars, where the window's shape is not the screen's: a window of the
    // screen's shape is covered by the frame, and clearing it first would only fill it twice.
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(r, &w, &h) != 0 || w * Screen::kHeight != h * Screen::kWidth) {
      SDL_SetRenderDrawColor(r, 8, 8, 12, 255);
      SDL_RenderClear(r);
    }
    if (frame_) SDL_RenderCopy(r, frame_, nullptr, nullptr);
    SDL_RenderPresent(r);
  }
  if (!presented_) {
    presented_ = true;
    Log::Info("Render: first frame presented");
  }
  if (!vsync_) {
    // No vertical sync to pace us: don't run faster than the display would.
    // Frames fall due on a fixed beat, so a late wake-up shortens the next wait instead of
    // pushing every frame after it; a frame that took longer than a beat starts the beat anew.
    const auto period =
        static_cast<Uint64>(kFrameSeconds * static_cast<double>(SDL_GetPerformanceFrequency()));
    Uint64 due = lastPresent_ + period;
    const Uint64 before = SDL_GetPerformanceCounter();
    if (lastPresent_) SleepUntil(due);
    const Uint64 now = SDL_GetPerformanceCounter();
    if (auto* engine = engine::Engine::CurrentOrNull())
      engine->GetFrameStats().AddPacingWait(static_cast<double>(now - before) /
                                            static_cast<double>(SDL_GetPerformanceFrequency()));
    lastPresent_ = lastPresent_ && now - due < period ? due : now;
  }
}

void SdlBackend::ConnectInput() {
  if (inputConnected_ || !window_) return;
  auto* input = engine::InputSystem::Current();
  if (!input) return;
  inputConnected_ = true;
  // Polled inside the input system's frame start, so this frame's events count this frame.
  input->SetEventPump([self = std::weak_ptr<SdlBackend*>(self_)] {
    if (auto p = self.lock()) (*p)->PollEvents();
  });
}

void SdlBackend::PollEvents() {
  if (!window_) return;
  ConnectInput();
  auto* input = engine::InputSystem::Current();
  auto* pads = engine::GamepadSystem::Current();
  if (input) input_->ListTouchDevices(*input);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        engine::DeliverWindowEvent(engine::WindowEvent::CloseRequested);
        break;
      case SDL_WINDOWEVENT:
        HandleWindowEvent(e.window);
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT) && !e.key.repeat)
          ToggleFullscreen();
        break;
      default:
        break;
    }
    if (input) input_->Translate(e, *input);
    gamepads_->Translate(e, pads);
  }
}

void SdlBackend::HandleWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      engine::DeliverWindowEvent(engine::WindowEvent::FocusLost);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      engine::DeliverWindowEvent(engine::WindowEvent::Minimised);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      engine::DeliverWindowEvent(engine::WindowEvent::FocusGained);
      break;
    case SDL_WINDOWEVENT_RESTORED:
      engine::DeliverWindowEvent(engine::WindowEvent::Restored);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      SDL_GetWindowSize(window_.get(), &windowSize_->width, &windowSize_->height);
      break;
    default:
      break;
  }
}

bool SdlBackend::Fullscreen() const {
  return window_ && (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlBackend::ToggleFullscreen() {
  if (!window_) return;
  bool to = !Fullscreen();
  if (SDL_SetWindowFullscreen(window_.get(), to ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::Warning(std::string("Render: cannot switch fullscreen: ") + SDL_GetError());
  SDL_GetWindowSize(window_.get(), &windowSize_->width, &windowSize_->height);
}

engine::WindowPlace SdlBackend::Place() const {
  engine::WindowPlace place;
  if (!window_) return place;
  SDL_GetWindowPosition(window_.get(), &place.x, &place.y);
  SDL_GetWindowSize(window_.get(), &place.width, &place.height);
  // SDL reports where the inside of the window is but places it by its frame: give the frame's
  // place, or the window creeps down by its title bar every run.
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window_.get(), &top, &left, &bottom, &right) == 0) {
    place.x -= left;
    place.y -= top;
  }
  return place;
}

void SdlBackend::SetSize(int width, int height) {
  if (window_) SDL_SetWindowSize(window_.get(), width, height);
}

bool SdlBackend::OnADisplay(int x, int y) const {
  const SDL_Point point{x, y};
  for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_PointInRect(&point, &bounds)) return true;
  }
  return false;
}

void SdlBackend::SetPosition(int x, int y) {
  if (window_) SDL_SetWindowPosition(window_.get(), x, y);
}

}  // namespace desktop
