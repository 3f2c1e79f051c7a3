#include "game/gameplay/VSHaptics.hpp"

#include "engine/Engine.hpp"
#include "services/haptics/Haptics.hpp"

namespace vs {

namespace {
constexpr int kTypes = 2;

int (&Counts())[kTypes] {
  static int counts[kTypes] = {0, 0};
  static const bool hooked = [] {
    engine::Engine::AddResetHook([] { counts[0] = counts[1] = 0; });
    return true;
  }();
  (void)hooked;
  return counts;
}

services::HapticType ServiceType(VSHaptics::Type type) {
  return type == VSHaptics::Type::HeavyImpact ? services::HapticType::HeavyImpact : services::HapticType::Success;
}
}  // namespace

void VSHaptics::Play(Type type) {
  if (!services::Haptics::HapticsActive()) return;
  const int i = static_cast<int>(type);
  if (i >= 0 && i < kTypes) ++Counts()[i];
  services::Haptics::Play(ServiceType(type));
}

void VSHaptics::SetEnabled(bool on) { services::Haptics::SetHapticsActive(on); }
bool VSHaptics::Enabled() { return services::Haptics::HapticsActive(); }

int VSHaptics::PlayedCount(Type type) {
  const int i = static_cast<int>(type);
  return i >= 0 && i < kTypes ? Counts()[i] : 0;
}

void VSHaptics::ResetCounts() { Counts()[0] = Counts()[1] = 0; }

}  // namespace vs
