// SDL's input events as the engine receives them: positions flipped to the bottom-left origin,
// time stamps in seconds, SDL's copies dropped, fingers renamed, keys in the game's codes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/InputSystem.hpp"
#include "engine/render/Screen.hpp"
#include "platform/desktop/SdlInput.hpp"
#include "support/PointerExpect.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using desktop::KeyFromSdl;
using desktop::SdlInput;
using testing_support::ExpectPointerAt;
using testing_support::TestWorld;
using Kind = PointerEvent::Kind;

namespace {

class SdlInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.OpenEmptyScene();
    input = InputSystem::Current();
    ASSERT_NE(input, nullptr);
    input->pointerEvent += [this](const PointerEvent& e) { raised.push_back(e); };
  }
  std::vector<PointerEvent> Frame() {
    raised.clear();
    world.Step();
    return raised;
  }
  static SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 ms, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.timestamp = ms;
    e.button.which = which;
    return e;
  }
  static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float nx, float ny, Uint32 ms) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = finger;
    e.tfinger.x = nx;
    e.tfinger.y = ny;
    e.tfinger.pressure = 0.5f;
    e.tfinger.timestamp = ms;
    return e;
  }
  static SDL_Event KeyDown(SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    e.key.timestamp = 100;
    return e;
  }

  TestWorld world;
  InputSystem* input = nullptr;
  std::vector<PointerEvent> raised;
};

TEST_F(SdlInputTest, MouseEventsAreFlippedToBottomLeftAndStampedInSeconds) {
  SdlInput sdl;
  sdl.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 1000, 1500), *input);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 720;
  motion.motion.y = 0;
  motion.motion.timestamp = 1516;
  sdl.Translate(motion, *input);
  // SDL's copies of touches come as mouse events too; the touch reports itself.
  sdl.Translate(MouseButton(SDL_MOUSEBUTTONUP, 1, 1, 1520, SDL_TOUCH_MOUSEID), *input);
  SDL_Event side = MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, 1530);
  side.button.button = SDL_BUTTON_X1;  // side buttons mean nothing to the game
  sdl.Translate(side, *input);
  EXPECT_TRUE(raised.empty()) << "events wait for the next frame";

  auto f = Frame();
  ASSERT_EQ(f.size(), 2u);
  ExpectPointerAt(f[0], Kind::Down, {100, 280}, 1.5);
  ExpectPointerAt(f[1], Kind::Move, {720, 1280}, 1.516);
  EXPECT_TRUE(input->GetMouse().Left().IsPressed());
}

TEST_F(SdlInputTest, FingersGetSmallIdsAndPositionsThroughTheWindowsMapping) {
  bool letterboxed = false;
  SdlInput sdl([&](float nx, float ny) {
    return letterboxed ? Vec2{nx * 10, ny * 10}
                       : Vec2{nx * Screen::kWidth, (1 - ny) * Screen::kHeight};
  });
  sdl.Translate(Finger(SDL_FINGERDOWN, 123456789, 0.25f, 0.75f, 3000), *input);
  sdl.Translate(Finger(SDL_FINGERDOWN, 987654321, 0.5f, 0.5f, 3001), *input);
  sdl.Translate(Finger(SDL_FINGERMOTION, 555, 0.5f, 0.5f, 3002), *input);  // never touched
  auto f1 = Frame();
  ASSERT_EQ(f1.size(), 2u);
  ExpectPointerAt(f1[0], Kind::Down, {180, 320}, 3.0);
  ExpectPointerAt(f1[1], Kind::Down, {360, 640}, 3.001);
  EXPECT_NE(f1[0].id, f1[1].id);
  EXPECT_GT(f1[0].id, 0);
  EXPECT_LT(f1[1].id, 10) << "small ids";
  EXPECT_FLOAT_EQ(f1[0].pressure, 0.5f);

  letterboxed = true;
  sdl.Translate(Finger(SDL_FINGERUP, 123456789, 0.5f, 0.2f, 3100), *input);
  auto f2 = Frame();
  ASSERT_EQ(f2.size(), 1u);
  EXPECT_EQ(f2[0].id, f1[0].id);
  ExpectPointerAt(f2[0], Kind::Up, {5, 2}, 3.1);
}

// Recordings store key codes as numbers and the first ones were written with SDL's own: every
// key the desktop knows keeps that number, and a key the game has no code for stays out.
TEST_F(SdlInputTest, KeysKeepTheNumbersRecordingsStoreAndUnknownKeysStayOut) {
  for (SDL_Keycode k :
       {SDLK_a,      SDLK_z,      SDLK_0,      SDLK_9,         SDLK_RETURN,    SDLK_KP_ENTER,
        SDLK_ESCAPE, SDLK_SPACE,  SDLK_TAB,    SDLK_BACKSPACE, SDLK_BACKQUOTE, SDLK_UP,
        SDLK_DOWN,   SDLK_LEFT,   SDLK_RIGHT,  SDLK_F1,        SDLK_F3,        SDLK_F12,
        SDLK_LSHIFT, SDLK_RSHIFT, SDLK_LCTRL,  SDLK_RCTRL,     SDLK_LALT,      SDLK_RGUI,
        SDLK_HOME,   SDLK_END,    SDLK_PAGEUP, SDLK_PAGEDOWN,  SDLK_DELETE,    SDLK_INSERT}) {
    const auto key = KeyFromSdl(k);
    ASSERT_TRUE(key) << SDL_GetKeyName(k);
    EXPECT_EQ(static_cast<std::int32_t>(*key), k) << SDL_GetKeyName(k);
  }
  EXPECT_EQ(KeyFromSdl(SDLK_a), Key::A);
  EXPECT_EQ(KeyFromSdl(SDLK_KP_ENTER), Key::KeypadEnter);
  EXPECT_FALSE(KeyFromSdl(SDLK_VOLUMEUP));

  SdlInput sdl;
  sdl.Translate(KeyDown(SDLK_VOLUMEUP), *input);
  sdl.Translate(KeyDown(SDLK_s), *input);
  sdl.Translate(KeyDown(SDLK_s, 1), *input);  // auto-repeat: no new event
  world.Step();
  ASSERT_EQ(input->FrameKeyEvents().size(), 1u);
  EXPECT_EQ(input->FrameKeyEvents()[0].key, Key::S);
  EXPECT_DOUBLE_EQ(input->FrameKeyEvents()[0].time, 0.1);
}

TEST_F(SdlInputTest, WheelAndTextReachTheirFrameAndNothingWhileLiveInputIsOff) {
  SdlInput sdl;
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = 1.5f;
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  sdl.Translate(wheel, *input);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "ж", sizeof(text.text.text));
  sdl.Translate(text, *input);
  world.Step();
  EXPECT_EQ(input->GetMouse().Scroll(), (Vec2{0, -1.5f}));
  EXPECT_EQ(input->FrameText(), "ж");

  input->SetLiveInput(false);
  sdl.Translate(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, 10), *input);
  input->SetLiveInput(true);
  sdl.Translate(Finger(SDL_FINGERUP, 1, 0.5f, 0.5f, 20), *input);
  EXPECT_TRUE(Frame().empty()) << "a finger that landed while the replay played is not ours";
}

}  // namespace
