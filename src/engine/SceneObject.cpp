/*
 * Keeps the cached activeInHierarchy_ flag in step with the object's own flag and its parent's,
 * and turns its changes into Awake, OnEnable and OnDisable calls. SetActive and ParentChanged end
 * in RefreshActive, which settles the object's components before going down to its children, so a
 * child finds its parent's flag already updated. Lifecycle calls can re-enter this code, so flags
 * are written before the calls they announce.
 */
#include "engine/SceneObject.hpp"

#include <algorithm>

#include "engine/Engine.hpp"
#include "engine/Guard.hpp"
#include "engine/Scene.hpp"

namespace engine {

namespace {
std::uint64_t gHierarchyVersion = 0;
}  // namespace

std::uint64_t HierarchyVersion() { return gHierarchyVersion; }
void HierarchyChanged() { ++gHierarchyVersion; }

SceneObject::SceneObject(std::string name, Scene* scene)
    : name_(std::move(name)), scene_(scene), transform_(this) {}

SceneObject::~SceneObject() {
  // Components go first, while the object they belong to still exists.
  components_.clear();
  if (transform_.parent_) {
    auto& sib = transform_.parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &transform_), sib.end());
  }
  // Children outlive this object: they become roots, without a pointer to a dead parent.
  for (auto* c : transform_.children_) c->parent_ = nullptr;
}

bool SceneObject::ParentActive() const {
  const Transform* p = transform_.parent_;
  // A root depends on its scene instead: it stays inactive while the scene is not loaded, or if it
  // has none.
  return p ? p->owner_->activeInHierarchy_ : (scene_ && scene_->loaded_);
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  HierarchyChanged();
  RefreshActive();
}

void SceneObject::ActivateComponent(Component& c) {
  if (c.destroyed_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    Guarded(
        "Awake", [&] { return Who(c); }, [&] { c.Awake(); });
  }
  // Awake runs even for a disabled component and may itself disable or destroy it or switch the
  // object off, so the state is checked afresh before OnEnable.
  if (c.enabled_ && !c.live_ && !c.destroyed_ && !c.destroying_ && activeInHierarchy_) {
    c.live_ = true;
    HierarchyChanged();
    Engine::Get().ComponentWentLive(c);
    Guarded(
        "OnEnable", [&] { return Who(c); }, [&] { c.OnEnable(); });
  }
}

void SceneObject::DeactivateComponent(Component& c, bool stopRoutines) {
  // Routines stop even when the component is not live, so this comes before the early return.
  if (stopRoutines) c.StopAllRoutines();
  if (!c.live_) return;
  c.live_ = false;
  HierarchyChanged();
  Engine::Get().ComponentLeftLive(c);
  Guarded(
      "OnDisable", [&] { return Who(c); }, [&] { c.OnDisable(); });
}

void SceneObject::RefreshActive() {
  bool now = activeSelf_ && !destroying_ && !constructing_ && ParentActive();
  if (now == activeInHierarchy_) return;
  // Written before the walk: if an OnEnable calls SetActive(false), the nested refresh flips the
  // flag and disables what is live, and this outer walk then stops.
  activeInHierarchy_ = now;
  Ref<SceneObject> self(this);
  // Lifecycle calls may add, remove or destroy things: walk by index and re-check.
  for (std::size_t i = 0; i < components_.size() && self && activeInHierarchy_ == now; ++i) {
    Component& c = *components_[i];
    if (now)
      ActivateComponent(c);
    else
      DeactivateComponent(c, true);
  }
  if (!self || activeInHierarchy_ != now) return;
  // A snapshot of the children (lifecycle calls may reparent them); small ones on the stack, so
  // switching a pooled object on and off allocates nothing.
  const std::size_t count = transform_.children_.size();
  if (count == 0) return;
  constexpr std::size_t kInline = 8;
  Ref<SceneObject> inlineChildren[kInline];
  std::vector<Ref<SceneObject>> heapChildren;
  Ref<SceneObject>* children = inlineChildren;
  if (count > kInline) {
    heapChildren.resize(count);
    children = heapChildren.data();
  }
  for (std::size_t i = 0; i < count; ++i) children[i] = transform_.children_[i]->owner_;
  for (std::size_t i = 0; i < count; ++i)
    if (children[i] && children[i]->transform_.parent_ == &transform_) children[i]->RefreshActive();
}

void SceneObject::ParentChanged() {
  Transform* p = transform_.parent_;
  if (p && p->owner_->scene_ != scene_) Engine::Get().MoveToScene(*this, *p->owner_->scene_);
  RefreshActive();
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
  Component& ref = *c;
  ref.owner_ = this;
  ComponentTypes::Join(ref);
  // Stored before activation, so Awake can already find the component through GetComponent; ref
  // stays valid, as only the owning pointer moves.
  components_.push_back(std::move(c));
  if (activeInHierarchy_) ActivateComponent(ref);
}

SceneObject& SceneObject::CreateChild(std::string name) {
  SceneObject& o = scene_->CreateObject(std::move(name));
  o.transform_.SetParent(&transform_, false);
  return o;
}

}  // namespace engine
