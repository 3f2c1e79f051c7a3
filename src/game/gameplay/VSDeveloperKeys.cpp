/*
 * Keeps an optional override of the build's default; an explicit false counts as a choice, so it
 * wins even in a debug build.
 */
#include "game/gameplay/VSDeveloperKeys.hpp"

#include <optional>

#include "engine/Application.hpp"
#include "engine/Engine.hpp"

namespace vs {

namespace {

std::optional<bool> sDeveloperKeysChosen;

void HookDeveloperKeysReset() {
  engine::Engine::AddResetHook([] { sDeveloperKeysChosen.reset(); });
}

}  // namespace

bool VSDeveloperKeys::Enabled() {
  return sDeveloperKeysChosen.value_or(engine::Application::IsDebugBuild());
}

void VSDeveloperKeys::SetEnabled(bool enabled) {
  HookDeveloperKeysReset();
  sDeveloperKeysChosen = enabled;
}

}  // namespace vs
