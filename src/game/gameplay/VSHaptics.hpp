#pragma once
// The haptic pulses gameplay asks for. Each goes to the haptics service (a controller's rumble
// where there is one) and is counted, so the feel can be checked in tests.
#include <cstdint>

namespace vs {

class VSHaptics {
 public:
  enum class Type : std::int32_t { Success = 0, HeavyImpact = 1 };

  static void Play(Type type);
  // The haptics service's global switch, worked by the vibration setting.
  static void SetEnabled(bool on);
  static bool Enabled();
  static int PlayedCount(Type type);
  static void ResetCounts();
};

}  // namespace vs
