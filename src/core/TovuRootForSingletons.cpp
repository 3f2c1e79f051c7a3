#include "core/TovuRootForSingletons.hpp"

#include "engine/Engine.hpp"

namespace tovu {

void TovuRootForSingletons::HookReset() {
  engine::Engine::AddResetHook([] {
    _instance = nullptr;
    _hasInstance = false;
  });
}

engine::Transform* TovuRootForSingletons::Instance() {
  return _instance ? &_instance->GetTransform() : nullptr;
}

// A root that went away (only at engine shutdown) no longer counts, so callers looping on
// HasInstance get a new one instead of parenting to nothing.
bool TovuRootForSingletons::HasInstance() { return _hasInstance && static_cast<bool>(_instance); }

void TovuRootForSingletons::Initialize() {
  HookReset();
  if (_instance) return;
  auto& engine = engine::Engine::Get();
  engine::SceneObject& root = engine.CreateObject(RootName);
  _instance = &root;
  engine.DontDestroyOnLoad(root);
  _hasInstance = true;
}

}  // namespace tovu
