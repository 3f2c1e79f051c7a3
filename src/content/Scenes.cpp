#include "content/Scenes.hpp"

#include <string>

#include "engine/Engine.hpp"
#include "settings/TovuGameSettings.hpp"

namespace content {

const char* FirstSceneName() { return "Boot"; }

void RegisterScenes() {
  // Both empty for now: the core brings its systems up from the first scene's load, and the
  // splash gets its loader and screen later.
  engine::Engine::RegisterScene(FirstSceneName(), [](engine::Scene&) {});
  engine::Engine::RegisterScene(std::string(tovu::TovuGameSettingsSo::SplashScreenSceneName),
                                [](engine::Scene&) {});
}

}  // namespace content
