#include "game/gameplay/VSHaptics.hpp"

#include "engine/Engine.hpp"

namespace vs {

namespace {
struct HapticsState {
  bool enabled = true;
  int counts[2] = {0, 0};
};
HapticsState& State() {
  static HapticsState state;
  static const bool hooked = [] {
    engine::Engine::AddResetHook([] { state = HapticsState{}; });
    return true;
  }();
  (void)hooked;
  return state;
}
}  // namespace

void VSHaptics::Play(Type type) {
  auto& s = State();
  if (!s.enabled) return;
  int i = static_cast<int>(type);
  if (i >= 0 && i < 2) ++s.counts[i];
}

void VSHaptics::SetEnabled(bool on) { State().enabled = on; }
bool VSHaptics::Enabled() { return State().enabled; }

int VSHaptics::PlayedCount(Type type) {
  int i = static_cast<int>(type);
  return i >= 0 && i < 2 ? State().counts[i] : 0;
}

void VSHaptics::ResetCounts() { State().counts[0] = State().counts[1] = 0; }

}  // namespace vs
