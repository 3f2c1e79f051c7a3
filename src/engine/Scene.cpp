/*
 * Owns scene objects in a list and keeps each one's sceneIndex_ equal to its position there, so
 * Release finds an object without a search. Release may be given only an object that is in this
 * scene.
 */
#include "engine/Scene.hpp"

namespace engine {

Scene::~Scene() {
  // Children before parents so nothing points at a freed transform.
  while (!objects_.empty()) objects_.pop_back();
}

SceneObject& Scene::CreateObject(std::string name) {
  auto o = std::make_unique<SceneObject>(std::move(name), this);
  // Moving the unique_ptr leaves the object where it is, so this reference outlives the handover.
  SceneObject& ref = *o;
  Adopt(std::move(o));
  ref.RefreshActive();
  return ref;
}

std::vector<SceneObject*> Scene::RootObjects() const {
  std::vector<SceneObject*> out;
  for (auto& o : objects_)
    if (!o->GetTransform().Parent()) out.push_back(o.get());
  return out;
}

void Scene::Adopt(std::unique_ptr<SceneObject> o) {
  o->scene_ = this;
  o->sceneIndex_ = static_cast<int>(objects_.size());
  objects_.push_back(std::move(o));
}

std::unique_ptr<SceneObject> Scene::Release(SceneObject& o) {
  auto i = static_cast<std::size_t>(o.sceneIndex_);
  std::unique_ptr<SceneObject> out = std::move(objects_[i]);
  objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(i));
  // Later objects moved down one place: releasing index 1 of 4 renumbers 2 and 3 to 1 and 2.
  for (std::size_t k = i; k < objects_.size(); ++k) objects_[k]->sceneIndex_ = static_cast<int>(k);
  out->sceneIndex_ = -1;
  return out;
}

}  // namespace engine
