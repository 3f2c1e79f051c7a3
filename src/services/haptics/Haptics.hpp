#pragma once
// The haptics service on the desktop: one global on/off switch and the feedback types the
// game asks for. A pulse becomes a short rumble of the first game controller the platform finds in
// a windowed run; headless runs and tests never touch the controller subsystem, so there a pulse is
// only counted.
#include <cstddef>
#include <cstdint>

namespace services {

enum class HapticType : std::int32_t {
  Selection,
  Success,
  Warning,
  Failure,
  LightImpact,
  MediumImpact,
  HeavyImpact,
};
inline constexpr std::size_t kHapticTypeCount = 7;
static_assert(static_cast<std::size_t>(HapticType::HeavyImpact) + 1 == kHapticTypeCount);

// A rumble: the two motors' strengths (0..0xFFFF) and how long it lasts.
struct HapticPattern {
  std::uint16_t lowFrequency = 0;   // the heavy motor
  std::uint16_t highFrequency = 0;  // the light motor
  std::uint32_t milliseconds = 0;
};

class Haptics {
 public:
  static void SetHapticsActive(bool on);
  static bool HapticsActive();

  // One pulse of the type, when the switch is on.
  static void Play(HapticType type);
  static HapticPattern PatternOf(HapticType type);

  // Pulses asked for while the switch was on, since the run began (or the last reset): all of
  // them, or those of one type.
  static int PulseCount();
  static int PulseCount(HapticType type);
  static void ResetPulseCounts();
  // A controller is open and taking rumbles.
  static bool HasDevice();
};

}  // namespace services
