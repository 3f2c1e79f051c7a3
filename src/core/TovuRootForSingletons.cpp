#include "core/TovuRootForSingletons.hpp"

#include "engine/Engine.hpp"

namespace tovu {

engine::Transform* TovuRootForSingletons::Instance() {
  const Root& root = TheRoot();
  return root.object ? &root.object->GetTransform() : nullptr;
}

// A root that went away (only at engine shutdown) no longer counts, so callers looping on
// HasInstance get a new one instead of parenting to nothing.
bool TovuRootForSingletons::HasInstance() {
  const Root& root = TheRoot();
  return root.has && static_cast<bool>(root.object);
}

void TovuRootForSingletons::Initialize() {
  Root& kept = TheRoot();
  if (kept.object) return;
  auto& engine = engine::Engine::Get();
  engine::SceneObject& root = engine.CreateObject(RootName);
  kept.object = &root;
  engine.DontDestroyOnLoad(root);
  kept.has = true;
}

}  // namespace tovu
