#include "game/gameplay/VSDeveloperKeys.hpp"

#include <optional>

#include "engine/Application.hpp"
#include "engine/RunState.hpp"

namespace vs {

namespace {

// The run's choice (engine/RunState.hpp); none: the build decides.
constexpr engine::RunValue<std::optional<bool>, VSDeveloperKeys> sDeveloperKeysChosen{};

}  // namespace

bool VSDeveloperKeys::Enabled() {
  return sDeveloperKeysChosen->value_or(engine::Application::IsDebugBuild());
}

void VSDeveloperKeys::SetEnabled(bool enabled) { sDeveloperKeysChosen = enabled; }

}  // namespace vs
