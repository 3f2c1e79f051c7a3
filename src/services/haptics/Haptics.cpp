#include "services/haptics/Haptics.hpp"

#include <SDL.h>

#include <array>
#include <numeric>
#include <string>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/RunState.hpp"

namespace services {

namespace {

struct HapticsState {
  bool active = true;
  std::array<int, kHapticTypeCount> pulses{};  // by type
  bool triedInit = false;  // the controller subsystem is brought up once per run at most
  bool sdlStarted = false;
  SDL_GameController* controller = nullptr;
  bool rumbleWarned = false;
};

void CloseDevice(HapticsState& s) {
  if (s.controller) SDL_GameControllerClose(s.controller);
  s.controller = nullptr;
  if (s.sdlStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  s.sdlStarted = false;
}

// The run's (engine/RunState.hpp): the controller is let go when the engine ends.
struct HapticsRun {
  HapticsState state;
  HapticsRun() = default;
  HapticsRun(const HapticsRun&) = delete;
  HapticsRun& operator=(const HapticsRun&) = delete;
  ~HapticsRun() { CloseDevice(state); }
};

HapticsState& State() { return engine::RunSlot<HapticsRun>().state; }

// Only a windowed run may look for a controller.
bool Windowed() { return engine::Engine::Exists() && !engine::Engine::Get().Headless(); }

// The first attached game controller, opened on demand; a controller unplugged since is let go.
SDL_GameController* Device(HapticsState& s) {
  if (!s.triedInit) {
    if (!Windowed()) return nullptr;
    s.triedInit = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
      engine::Log::Warning(std::string("Haptics: no game controller support: ") + SDL_GetError());
      return nullptr;
    }
    s.sdlStarted = true;
  }
  if (!s.sdlStarted) return nullptr;
  if (s.controller && !SDL_GameControllerGetAttached(s.controller)) {
    SDL_GameControllerClose(s.controller);
    s.controller = nullptr;
  }
  if (!s.controller) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (!SDL_IsGameController(i)) continue;
      if ((s.controller = SDL_GameControllerOpen(i))) {
        const char* name = SDL_GameControllerName(s.controller);
        engine::Log::Info(std::string("Haptics: rumble on ") + (name ? name : "a game controller"));
        break;
      }
    }
  }
  return s.controller;
}

}  // namespace

void Haptics::SetHapticsActive(bool on) {
  auto& s = State();
  s.active = on;
  if (on) Device(s);  // a windowed run opens its controller now, not at the first pulse
}

bool Haptics::HapticsActive() { return State().active; }

HapticPattern Haptics::PatternOf(HapticType type) {
  switch (type) {
    case HapticType::Selection:
      return {0x0000, 0x3000, 30};
    case HapticType::Success:
      return {0x2000, 0x7000, 60};
    case HapticType::Warning:
      return {0x6000, 0x6000, 90};
    case HapticType::Failure:
      return {0x9000, 0x5000, 140};
    case HapticType::LightImpact:
      return {0x2000, 0x4000, 40};
    case HapticType::MediumImpact:
      return {0x7000, 0x5000, 70};
    case HapticType::HeavyImpact:
      return {0xE000, 0x6000, 110};
  }
  return {};
}

void Haptics::Play(HapticType type) {
  auto& s = State();
  if (!s.active) return;
  const auto i = static_cast<std::size_t>(type);
  if (i < s.pulses.size()) ++s.pulses[i];
  SDL_GameController* device = Device(s);
  if (!device) return;
  const HapticPattern p = PatternOf(type);
  // A controller without motors says so once; the game goes on without it.
  if (SDL_GameControllerRumble(device, p.lowFrequency, p.highFrequency, p.milliseconds) != 0 &&
      !s.rumbleWarned) {
    s.rumbleWarned = true;
    engine::Log::Warning(std::string("Haptics: the controller refuses to rumble: ") +
                         SDL_GetError());
  }
}

int Haptics::PulseCount() {
  const auto& pulses = State().pulses;
  return std::accumulate(pulses.begin(), pulses.end(), 0);
}

int Haptics::PulseCount(HapticType type) {
  const auto i = static_cast<std::size_t>(type);
  return i < State().pulses.size() ? State().pulses[i] : 0;
}

void Haptics::ResetPulseCounts() { State().pulses = {}; }

bool Haptics::HasDevice() { return State().controller != nullptr; }

}  // namespace services
