#pragma once
// A scene object: a name, a tag, a layer, an active flag, a transform and components.
// Owned by its scene; everything else holds it through Ref<SceneObject>.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/Transform.hpp"

namespace engine {

class Scene;

// Moves on whenever an object's activity, a component's life or the order of the hierarchy
// changes anywhere in the process: a cache of what the scenes hold compares it to know it is
// still good. Main thread only.
std::uint64_t HierarchyVersion();
void HierarchyChanged();

class SceneObject : public EngineObject {
 public:
  SceneObject(std::string name, Scene* scene);
  ~SceneObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  Scene* GetScene() const { return scene_; }
  bool Destroying() const { return destroying_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyed_ && ComponentIsA<T>(*c)) return ComponentAs<T>(c.get());
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroyed_ && ComponentIsA<T>(*c)) out.push_back(ComponentAs<T>(c.get()));
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* child : transform_.Children())
      if (auto* t = child->Owner().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->Parent())
      if (auto* c = t->Owner().GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Creates a child object (not active-checked until the caller returns from building).
  SceneObject& CreateChild(std::string name);

 private:
  friend class Engine;
  friend class FrameLists;
  friend class DestroyQueue;
  friend class SceneRegistry;
  friend class Scene;
  friend class Transform;
  friend class Component;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (!c->destroyed_ && ComponentIsA<T>(*c)) out.push_back(ComponentAs<T>(c.get()));
    for (auto* child : transform_.Children())
      child->Owner().CollectInChildren<T>(out, includeInactive);
  }
  void Attach(std::unique_ptr<Component> c);
  // Recomputes the cached hierarchy flag for this subtree and runs the lifecycle calls.
  void RefreshActive();
  bool ParentActive() const;
  void ParentChanged();
  void ActivateComponent(Component& c);
  void DeactivateComponent(Component& c, bool stopRoutines);
  bool constructing_ = false;  // a template or scene still being built: nothing comes alive yet

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroying_ = false;
  bool destroyQueued_ = false;  // waiting in the destroy queue for the end of the frame
  Scene* scene_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  int sceneIndex_ = -1;
};

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine
