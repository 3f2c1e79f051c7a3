// The window backend: letterboxed touches, window events reaching the engine, read-back.
// The window opens on SDL's dummy video driver (a software framebuffer), so no display and no
// GL driver libraries are needed.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "engine/input/InputSystem.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "platform/desktop/SdlBackend.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using desktop::SdlBackend;
using testing_support::TestWorld;

namespace {

struct TouchCase {
  SdlBackend::WindowSize window;
  Vec2 touch;
  Vec2 screen;
};

TEST(SdlBackendTest, TouchesLandOnTheLogicalScreenThroughTheLetterbox) {
  for (const TouchCase& c : {
           TouchCase{{450, 800}, {0.5f, 0.5f}, {360, 640}},
           TouchCase{
               {450, 800}, {0, 0}, {0, 1280}},  // top-left of the window: top-left of the screen
           TouchCase{{450, 800}, {1, 1}, {720, 0}},
           TouchCase{{900, 800}, {0.25f, 0.5f}, {0, 640}},  // bars left and right
           TouchCase{{900, 800}, {0.75f, 1}, {720, 0}},
           TouchCase{{450, 1600}, {0.5f, 0.25f}, {360, 1280}},  // bars above and below
           TouchCase{{450, 1600}, {0, 0.75f}, {0, 0}},
       }) {
    Vec2 p = SdlBackend::TouchToScreen(c.window, c.touch.x, c.touch.y);
    EXPECT_NEAR(p.x, c.screen.x, 1e-3f) << c.window.width << "x" << c.window.height;
    EXPECT_NEAR(p.y, c.screen.y, 1e-3f) << c.window.width << "x" << c.window.height;
  }
}

class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    world.OpenEmptyScene();
    auto window = SdlBackend::OpenWindow();
    if (!window) GTEST_SKIP() << "SDL cannot open a window here";
    backend = window.get();
    render = world.Engine().GetSystem<RenderSystem>();
    if (!render) render = &world.Engine().AddSystem<RenderSystem>(std::unique_ptr<RenderBackend>{});
    render->SetBackend(std::move(window));
    input = world.Engine().GetSystem<InputSystem>();
  }
  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  void PushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.windowID = SDL_GetWindowID(backend->SdlWindow());
    Push(e);
  }
  TestWorld world;
  SdlBackend* backend = nullptr;
  RenderSystem* render = nullptr;
  InputSystem* input = nullptr;
};

TEST_F(SdlWindowTest, FocusPausesAndResumesAndQuitAsksTheEngineToStop) {
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  world.Step();
  EXPECT_TRUE(world.Engine().Paused());
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  world.Step();
  EXPECT_FALSE(world.Engine().Paused());
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  world.Step();
  EXPECT_TRUE(world.Engine().Paused());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  world.Step();
  EXPECT_TRUE(world.Engine().QuitRequested());
}

TEST_F(SdlWindowTest, OtherEventsGoToTheInputSystemInTheSameFrame) {
  if (!input) GTEST_SKIP() << "no input system installed";
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  e.button.x = 100;
  e.button.y = 200;
  e.button.windowID = SDL_GetWindowID(backend->SdlWindow());
  Push(e);
  world.Step();
  ASSERT_FALSE(input->FramePointerEvents().empty());
  EXPECT_EQ(input->FramePointerEvents().front().kind, PointerEvent::Kind::Down);
  // SDL scales window pixels to the logical screen; the input system turns y upwards.
  int w = 0, h = 0;
  SDL_GetWindowSize(backend->SdlWindow(), &w, &h);
  float scale = std::min(w / 720.0f, h / 1280.0f);
  float offY = (static_cast<float>(h) - 1280 * scale) / 2;
  EXPECT_NEAR(input->FramePointerEvents().front().position.y, 1280 - (200 - offY) / scale, 1.0f)
      << w << "x" << h;
}

TEST_F(SdlWindowTest, AltEnterTogglesBorderlessFullscreen) {
  bool before = backend->Fullscreen();
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_RETURN;
  e.key.keysym.mod = KMOD_LALT;
  e.key.windowID = SDL_GetWindowID(backend->SdlWindow());
  Push(e);
  world.Step();
  EXPECT_TRUE(backend->Fullscreen() != before ||
              world.LogCapture().ContainsAt(LogLevel::Warning, "fullscreen"));
}

TEST_F(SdlWindowTest, TheFrameIsReadBackAtTheLogicalSize) {
  auto& o = CreateObject("Camera");
  o.GetTransform().SetPosition({0, 0, -5});
  o.AddComponent<Camera>()->backgroundColor = Color::Red();
  world.Step();
  auto img = render->CaptureScreen();
  ASSERT_TRUE(img);
  EXPECT_EQ(img->Width(), 720);
  EXPECT_EQ(img->Height(), 1280);
  EXPECT_EQ(img->GetPixel32(10, 10), (Color32{255, 0, 0, 255}));
}

// What the window shows: the frame as large as fits, centred, the bars dark. Left half blue and
// right half red, so a picture shifted, squeezed or mirrored shows at the probes.
TEST_F(SdlWindowTest, TheWindowShowsTheFrameLetterboxed) {
  struct Shown {
    int width, height;  // the window
    SDL_Rect picture;   // where the frame lands in it
  };
  for (const Shown& c :
       {Shown{450, 800, {0, 0, 450, 800}}, Shown{720, 1280, {0, 0, 720, 1280}},
        Shown{900, 800, {225, 0, 450, 800}}, Shown{450, 1000, {0, 100, 450, 800}}}) {
    backend->SetSize(c.width, c.height);
    RenderDevice& device = *backend->Device();
    device.SetTarget(nullptr);
    device.Clear({255, 0, 0, 255});
    device.FillRect({0, 0, 360, 1280}, {0, 0, 255, 255});
    backend->Present();
    SDL_Surface* out = SDL_GetWindowSurface(backend->SdlWindow());
    ASSERT_NE(out, nullptr) << SDL_GetError();
    ASSERT_EQ(out->w, c.width);
    ASSERT_EQ(out->h, c.height);
    auto at = [&](int x, int y) {
      Uint32 pixel = 0;
      const std::ptrdiff_t offset =
          static_cast<std::ptrdiff_t>(y) * out->pitch + static_cast<std::ptrdiff_t>(x) * 4;
      SDL_memcpy(&pixel, static_cast<const Uint8*>(out->pixels) + offset, 4);
      Uint8 r = 0, g = 0, b = 0;
      SDL_GetRGB(pixel, out->format, &r, &g, &b);
      return Color32{r, g, b, 255};
    };
    const SDL_Rect& p = c.picture;
    const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
    EXPECT_EQ(at(p.x, p.y), (Color32{0, 0, 255, 255})) << size;
    EXPECT_EQ(at(p.x + p.w / 2 - 2, p.y + p.h - 1), (Color32{0, 0, 255, 255})) << size;
    EXPECT_EQ(at(p.x + p.w / 2 + 2, p.y), (Color32{255, 0, 0, 255})) << size;
    EXPECT_EQ(at(p.x + p.w - 1, p.y + p.h - 1), (Color32{255, 0, 0, 255})) << size;
    if (p.x > 0) {
      EXPECT_EQ(at(p.x - 1, c.height / 2), (Color32{8, 8, 12, 255})) << size;
      EXPECT_EQ(at(p.x + p.w, c.height / 2), (Color32{8, 8, 12, 255})) << size;
    }
    if (p.y > 0) {
      EXPECT_EQ(at(c.width / 2, p.y - 1), (Color32{8, 8, 12, 255})) << size;
      EXPECT_EQ(at(c.width / 2, p.y + p.h), (Color32{8, 8, 12, 255})) << size;
    }
  }
}

// What the next run restores: the size set is the size read back, and a place on no display
// (a monitor unplugged since) is not one to move to.
TEST_F(SdlWindowTest, TheWindowsSizeIsReadBackAndAPlaceOffEveryDisplayIsNone) {
  Window* window = render->Backend().GetWindow();
  ASSERT_EQ(window, backend);
  window->SetSize(300, 560);
  const WindowPlace place = window->Place();
  EXPECT_EQ(place.width, 300);
  EXPECT_EQ(place.height, 560);
  SDL_Rect bounds;
  ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0) << SDL_GetError();
  EXPECT_TRUE(window->OnADisplay(bounds.x + bounds.w / 2, bounds.y + bounds.h / 2));
  EXPECT_FALSE(window->OnADisplay(bounds.x - 100000, bounds.y - 100000));
}

}  // namespace
