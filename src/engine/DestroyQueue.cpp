#include "engine/DestroyQueue.hpp"

#include <algorithm>
#include <utility>

#include "engine/Component.hpp"
#include "engine/FrameLists.hpp"
#include "engine/Guard.hpp"
#include "engine/Misuse.hpp"
#include "engine/Scene.hpp"
#include "engine/SceneObject.hpp"

namespace engine {

DestroyQueue::DestroyQueue(FrameLists& lists, std::function<void(SceneObject&)> objectGone)
    : lists_(lists), objectGone_(std::move(objectGone)) {}

void DestroyQueue::Destroy(SceneObject& o, double at) {
  VARDO_CHECK(!o.destroying_ && !o.destroyQueued_,
              "object '" + o.Name() + "' is destroyed twice (it is already on its way)");
  if (at > 0) {
    delayed_.push_back({Ref<SceneObject>(&o), {}, at});
    return;
  }
  o.destroyQueued_ = true;
  due_.push_back({Ref<SceneObject>(&o), {}, 0});
}

void DestroyQueue::Destroy(Component& c, double at) {
  VARDO_CHECK(!c.destroying_ && !c.destroyed_ && !c.Owner().destroying_,
              "component " + Who(c) + " is destroyed twice (it is already on its way)");
  if (at > 0) {
    delayed_.push_back({{}, Ref<Component>(&c), at});
    return;
  }
  c.destroying_ = true;
  due_.push_back({{}, Ref<Component>(&c), 0});
}

void DestroyQueue::Flush(double now) {
  if (!delayed_.empty()) {
    // Due ones move on, the rest close up in place: no buffer is made.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < delayed_.size(); ++i) {
      PendingDestroy& d = delayed_[i];
      if (d.at <= now + 1e-9) {
        due_.push_back(std::move(d));
      } else {
        if (kept != i) delayed_[kept] = std::move(d);
        ++kept;
      }
    }
    delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(kept), delayed_.end());
  }
  // OnDestroy may destroy more: those go in the same end of frame. The two buffers trade
  // places each round and keep their capacity.
  for (int round = 0; round < 16 && !due_.empty(); ++round) {
    destroying_.clear();
    destroying_.swap(due_);
    for (auto& d : destroying_) {
      if (d.object)
        DestroyNow(*d.object);
      else if (d.component)
        DestroyComponentNow(*d.component);
    }
    destroying_.clear();
  }
}

void DestroyQueue::Retire(Component& c) {
  if (c.awoken_)
    Guarded(
        "OnDestroy", [&] { return Who(c); }, [&] { c.OnDestroy(); });
  c.destroyed_ = true;
  lists_.Forget(c);
}

void DestroyQueue::DestroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  SceneObject& o = c.Owner();
  o.DeactivateComponent(c, true);
  Retire(c);
  auto& comps = o.components_;
  auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == &c; });
  if (it != comps.end()) comps.erase(it);
}

void DestroyQueue::DestroyNow(SceneObject& root) {
  if (root.destroying_) return;
  Ref<SceneObject> keep(&root);
  root.destroying_ = true;
  root.RefreshActive();  // OnDisable down the subtree, routines stopped
  // Collect the subtree, parents first: into the kept buffer, unless a destroy inside this
  // one (a scene closed from OnDestroy) is using it already.
  std::vector<SceneObject*> nested;
  std::vector<SceneObject*>& subtree = depth_ == 0 ? subtreeScratch_ : nested;
  struct DepthGuard {
    int& depth;
    ~DepthGuard() { --depth; }
  } depthGuard{++depth_};
  subtree.clear();
  subtree.push_back(&root);
  for (std::size_t i = 0; i < subtree.size(); ++i)
    for (auto* t : subtree[i]->transform_.Children()) subtree.push_back(&t->Owner());
  for (auto* o : subtree) {
    o->destroying_ = true;
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.destroyed_) continue;
      c.StopAllRoutines();
      Retire(c);
    }
    objectGone_(*o);
  }
  if (!keep) return;
  root.transform_.SetParent(nullptr, true);
  // Children first: each leaves its parent cleanly.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    SceneObject* o = *it;
    Scene* s = o->scene_;
    auto owned = s->Release(*o);
    owned.reset();
  }
}

// Walked at the end of every frame of a debug build: allocates nothing while all is well.
void DestroyQueue::Validate(std::vector<std::string>& problems) const {
  for (std::size_t i = 0; i < due_.size(); ++i) {
    const PendingDestroy& d = due_[i];
    for (std::size_t j = 0; j < i; ++j)
      if ((d.object && due_[j].object == d.object) ||
          (d.component && due_[j].component == d.component)) {
        problems.push_back("destroy queue holds one entry twice");
        break;
      }
    if (const SceneObject* o = d.object.Get(); o && !o->destroyQueued_)
      problems.push_back("destroy queue holds object '" + o->Name() +
                         "' that does not know it is queued");
    if (const Component* c = d.component.Get(); c && !c->destroying_)
      problems.push_back("destroy queue holds component " + Who(*c) +
                         " that does not know it is queued");
  }
}

}  // namespace engine
