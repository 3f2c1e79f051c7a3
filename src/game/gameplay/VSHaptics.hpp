#pragma once
// The haptic pulses gameplay asks for. They reach the haptics service once it is wired; until
// then a pulse only counts, so the feel can be checked in tests.
#include <cstdint>

namespace vs {

class VSHaptics {
 public:
  enum class Type : std::int32_t { Success = 0, HeavyImpact = 1 };

  static void Play(Type type);
  // Switched by the vibration setting.
  static void SetEnabled(bool on);
  static bool Enabled();
  static int PlayedCount(Type type);
  static void ResetCounts();
};

}  // namespace vs
