/*
 * Translates gameplay pulse types into the haptics service's types and forwards every call; the
 * switch and counts live in the service.
 */
#include "game/gameplay/VSHaptics.hpp"

#include "services/haptics/Haptics.hpp"

namespace vs {

namespace {
services::HapticType ServiceType(VSHaptics::Type type) {
  // Any value other than HeavyImpact plays as Success, so a new type needs its own case here.
  return type == VSHaptics::Type::HeavyImpact ? services::HapticType::HeavyImpact
                                              : services::HapticType::Success;
}
}  // namespace

void VSHaptics::Play(Type type) { services::Haptics::Play(ServiceType(type)); }

void VSHaptics::SetEnabled(bool on) { services::Haptics::SetHapticsActive(on); }
bool VSHaptics::Enabled() { return services::Haptics::HapticsActive(); }

int VSHaptics::PlayedCount(Type type) { return services::Haptics::PulseCount(ServiceType(type)); }

void VSHaptics::ResetCounts() { services::Haptics::ResetPulseCounts(); }

}  // namespace vs
