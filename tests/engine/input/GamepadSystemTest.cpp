// The gamepad system's reading of what pads report, and the haptics on SDL's own controller
// path: a virtual pad SDL attaches stands in for one plugged into the machine.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.hpp"
#include "engine/Time.hpp"
#include "engine/input/GamepadSystem.hpp"
#include "services/haptics/Haptics.hpp"

namespace {

using engine::GamepadDirection;
using engine::GamepadSystem;

TEST(GamepadSystemTest, TheStickTurnsPastHalfwayAndLetsGoOnlyNearTheMiddle) {
  GamepadSystem pads;
  struct Step {
    float x;
    bool held, down;
  };
  const Step steps[] = {{0.45f, false, false}, {0.6f, true, true},    {0.4f, true, false},
                        {0.25f, false, false}, {-0.7f, false, false}, {0.55f, true, true}};
  for (const Step& s : steps) {
    pads.InjectAxis(engine::GamepadAxis::LeftX, s.x);
    pads.BeginFrame();
    EXPECT_EQ(pads.GetDirection(GamepadDirection::Right), s.held) << s.x;
    EXPECT_EQ(pads.GetDirectionDown(GamepadDirection::Right), s.down) << s.x;
  }
}

TEST(GamepadSystemTest, APadPluggedInAfterTheStartRumblesThroughTheHaptics) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  {
    engine::Engine windowed(std::make_unique<engine::SimulatedClock>());
    windowed.SetHeadless(false);  // only a windowed run reaches for a controller
    services::Haptics::SetHapticsActive(true);
    // This first Play finds no controller. The later one has to look again and not rely on that
    // result.
    services::Haptics::Play(services::HapticType::Selection);  // nothing plugged in yet
    EXPECT_FALSE(services::Haptics::HasDevice());

    // SDL hands this address back at each rumble, so the struct must live until the pad is
    // detached at the end of the block.
    struct Motors {
      int rumbles = 0;
      Uint16 low = 0;
    } motors;
    SDL_VirtualJoystickDesc pad{};
    pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    pad.naxes = SDL_CONTROLLER_AXIS_MAX;
    pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    pad.userdata = &motors;
    // The field takes a plain C function pointer, so the lambda captures nothing and reaches its
    // state through userdata. Returning 0 tells SDL that the rumble worked.
    pad.Rumble = [](void* userdata, Uint16 low, Uint16) {
      auto* m = static_cast<Motors*>(userdata);
      ++m->rumbles;
      m->low = low;
      return 0;
    };
    const int device = SDL_JoystickAttachVirtualEx(&pad);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_PumpEvents();
    services::Haptics::Play(services::HapticType::HeavyImpact);
    EXPECT_TRUE(services::Haptics::HasDevice());
    EXPECT_EQ(motors.rumbles, 1);
    // Compared with the pattern itself, not a literal, so the strength can be retuned without
    // touching the test.
    EXPECT_EQ(motors.low,
              services::Haptics::PatternOf(services::HapticType::HeavyImpact).lowFrequency);
    SDL_JoystickDetachVirtual(device);
  }
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
