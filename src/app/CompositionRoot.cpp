#include "app/CompositionRoot.hpp"

#include "engine/DataFolder.hpp"
#include "engine/Engine.hpp"
#include "engine/KeyValueStore.hpp"
#include "engine/Log.hpp"
#include "engine/Random.hpp"
#include "engine/Startup.hpp"

namespace app {

const char* FirstSceneName() { return "Boot"; }

void Compose(engine::Startup& /*startup*/) {
  if (!engine::Engine::SceneRegistered("Boot")) engine::Engine::RegisterScene("Boot", [](engine::Scene&) {});
}

}  // namespace app
