#include "game/tanks/SceneObjectPool.hpp"

namespace vs {

SceneObjectPool::SceneObjectPool(const engine::TemplateRef& objectTemplate, int count) {
  entries.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
  for (int i = 0; i < count; ++i) {
    engine::SceneObject* o = engine::Engine::Get().Instantiate(objectTemplate, ParkingPosition,
                                                               engine::Quat::Identity());
    if (!o) break;  // an unknown template: the engine has said so once, no need for twenty lines
    o->SetActive(false);
    entries.emplace_back(o);
  }
}

// Finding an object does not reserve it: until the caller activates it, the next call returns the
// same one. The pointer is valid only while entries is unchanged.
ObjectPool* SceneObjectPool::FreeObject() {
  for (auto& e : entries)
    if (e.Objects && !e.Objects->ActiveSelf()) return &e;
  return nullptr;
}

int SceneObjectPool::InUse() const {
  int n = 0;
  for (const auto& e : entries)
    if (e.Objects && e.Objects->ActiveSelf()) ++n;
  return n;
}

// Objects already gone are skipped, and clearing the list makes a second call harmless.
void SceneObjectPool::DestroyAll() {
  for (auto& e : entries)
    if (auto* o = e.Objects.Get()) engine::Destroy(*o);
  entries.clear();
}

}  // namespace vs
