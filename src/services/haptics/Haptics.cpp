#include "services/haptics/Haptics.hpp"

#include <array>
#include <numeric>
#include <string>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/RunState.hpp"
#include "engine/platform/CurrentPlatform.hpp"

namespace services {

namespace {

struct HapticsState {
  bool active = true;
  std::array<int, kHapticTypeCount> pulses{};  // by type
  bool triedInit = false;  // the controller support is brought up once per run at most
  bool rumbleWarned = false;
};

// The run's (engine/RunState.hpp): the controller is let go when the engine ends.
struct HapticsRun {
  HapticsState state;
  HapticsRun() = default;
  HapticsRun(const HapticsRun&) = delete;
  HapticsRun& operator=(const HapticsRun&) = delete;
  ~HapticsRun() {
    if (state.triedInit) engine::platform::Rumble().Close();
  }
};

HapticsState& State() { return engine::RunSlot<HapticsRun>().state; }

// Only a windowed run may look for a controller.
bool Windowed() { return engine::Engine::Exists() && !engine::Engine::Get().Headless(); }

// An attached game controller, found on demand.
bool Device(HapticsState& s) {
  if (!s.triedInit) {
    if (!Windowed()) return false;
    s.triedInit = true;
  }
  std::string problem;
  const bool found = engine::platform::Rumble().FindDevice(problem);
  if (!problem.empty()) engine::Log::Warning("Haptics: " + problem);
  return found;
}

}  // namespace

void Haptics::SetHapticsActive(bool on) {
  auto& s = State();
  s.active = on;
  if (on) Device(s);  // a windowed run opens its controller now, not at the first pulse
}

bool Haptics::HapticsActive() { return State().active; }

// HeavyImpact, for example, drives the heavy motor at 0xE000 of 0xFFFF, about seven eighths of
// full strength, for 110 ms.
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
  if (!Device(s)) return;
  const HapticPattern p = PatternOf(type);
  // A controller without motors says so once; the game goes on without it.
  std::string problem;
  if (!engine::platform::Rumble().Rumble(p.lowFrequency, p.highFrequency, p.milliseconds,
                                         problem) &&
      !s.rumbleWarned) {
    s.rumbleWarned = true;
    engine::Log::Warning("Haptics: the controller refuses to rumble: " + problem);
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

bool Haptics::HasDevice() { return State().triedInit && engine::platform::Rumble().HasDevice(); }

}  // namespace services
