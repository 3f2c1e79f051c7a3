#include "engine/SceneRegistry.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/DestroyQueue.hpp"
#include "engine/Engine.hpp"
#include "engine/Guard.hpp"
#include "engine/Misuse.hpp"

namespace engine {

SceneRegistry::SceneRegistry(Engine& engine, DestroyQueue& destroys)
    : engine_(engine), destroys_(destroys) {
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", 0);
  persistent_->loaded_ = true;
  persistent_->persistent_ = true;
}

SceneRegistry::~SceneRegistry() = default;

void SceneRegistry::CloseAll() {
  for (auto& s : scenes_) {
    auto roots = s->RootObjects();
    for (auto* o : roots) destroys_.DestroyNow(*o);
  }
  for (auto* o : persistent_->RootObjects()) destroys_.DestroyNow(*o);
}

Scene* SceneRegistry::ByName(std::string_view name) const {
  for (auto& s : scenes_)
    if (s->Name() == name) return s.get();
  return nullptr;
}

void SceneRegistry::ForEach(const std::function<void(Scene&)>& f) const {
  for (auto& s : scenes_) f(*s);
  f(*persistent_);
}

Scene& SceneRegistry::Build(const std::string& name) {
  auto s = std::make_unique<Scene>(name, nextHandle_++);
  Scene& ref = *s;
  scenes_.push_back(std::move(s));
  builders_.find(name)->second(ref);  // objects stay asleep until the scene is loaded
  return ref;
}

void SceneRegistry::Activate(Scene& s) {
  s.loaded_ = true;
  std::vector<Ref<SceneObject>> roots;
  for (auto* o : s.RootObjects()) roots.emplace_back(o);
  for (auto& o : roots)
    if (o) o->RefreshActive();
}

Scene& SceneRegistry::LoadFirst(std::string_view name) {
  if (!builders_.contains(name))
    throw std::invalid_argument("unknown first scene: " + std::string(name));
  while (!scenes_.empty()) Close(*scenes_.back());
  Scene& s = Build(std::string(name));
  Activate(s);
  SetActive(s);
  Guarded(
      "scene loaded notification", [&] { return s.Name(); },
      [&] { engine_.sceneLoaded.Invoke(s, LoadSceneMode::Single); });
  return s;
}

AsyncOperation* SceneRegistry::LoadAsync(std::string_view name, LoadSceneMode mode) {
  VARDO_CHECK(builders_.contains(name),
              "Scene '" + std::string(name) +
                  "' couldn't be loaded because it has not been registered or the name is "
                  "misspelled.",
              nullptr);
  auto op = std::make_unique<AsyncOperation>();
  op->sceneName = std::string(name);
  op->mode = mode;
  ops_.push_back(std::move(op));
  return ops_.back().get();
}

AsyncOperation* SceneRegistry::UnloadAsync(std::string_view name) {
  Scene* s = ByName(name);
  VARDO_CHECK(s, "Scene to unload is invalid: " + std::string(name), nullptr);
  return UnloadAsync(*s);
}

AsyncOperation* SceneRegistry::UnloadAsync(Scene& s) {
  auto op = std::make_unique<AsyncOperation>();
  op->unload = true;
  op->sceneName = s.Name();
  op->scene = Ref<Scene>(&s);
  ops_.push_back(std::move(op));
  return ops_.back().get();
}

bool SceneRegistry::SetActive(Scene& s) {
  if (!s.loaded_ || s.persistent_) return false;
  Scene* previous = active_.Get();
  if (previous == &s) return true;
  active_ = Ref<Scene>(&s);
  Guarded(
      "active scene notification", [&] { return s.Name(); },
      [&] { engine_.activeSceneChanged.Invoke(previous, &s); });
  return true;
}

void SceneRegistry::Close(Scene& s) {
  auto roots = s.RootObjects();
  std::vector<Ref<SceneObject>> refs(roots.begin(), roots.end());
  for (auto& o : refs)
    if (o) destroys_.DestroyNow(*o);
  s.loaded_ = false;
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& p) { return p.get() == &s; });
  if (it == scenes_.end()) return;
  std::unique_ptr<Scene> owned = std::move(*it);
  scenes_.erase(it);
  if (active_.Get() == &s) {
    active_ = nullptr;
    if (!scenes_.empty()) SetActive(*scenes_.front());
  }
  Guarded(
      "scene unloaded notification", [&] { return owned->Name(); },
      [&] { engine_.sceneUnloaded.Invoke(*owned); });
}

void SceneRegistry::FinishOps() {
  // Old operation objects live one more frame so callers can still read IsDone.
  finishedOps_.clear();
  if (ops_.empty()) return;
  auto ops = std::move(ops_);
  ops_.clear();
  for (auto& op : ops) {
    if (op->unload) {
      if (op->scene) Close(*op->scene);
    } else {
      if (op->mode == LoadSceneMode::Single)
        while (!scenes_.empty()) Close(*scenes_.back());
      Scene& s = Build(op->sceneName);
      Activate(s);
      op->scene = Ref<Scene>(&s);
      if (!active_) SetActive(s);
      Guarded(
          "scene loaded notification", [&] { return s.Name(); },
          [&] { engine_.sceneLoaded.Invoke(s, op->mode); });
    }
    op->done = true;
    Guarded(
        "scene operation callback", [&] { return op->sceneName; },
        [&] { op->completed.Invoke(*op); });
    finishedOps_.push_back(std::move(op));
  }
}

void SceneRegistry::ReleaseScenes() {
  scenes_.clear();
  persistent_.reset();
}

// Walked at the end of every frame of a debug build: allocates nothing while all is well.
void SceneRegistry::Validate(std::vector<std::string>& problems) const {
  bool activeOpen = !active_;
  for (std::size_t i = 0; i < scenes_.size(); ++i) {
    const Scene* s = scenes_[i].get();
    if (!s) {
      problems.push_back("open scenes hold an empty entry");
      continue;
    }
    for (std::size_t j = 0; j < i; ++j)
      if (scenes_[j].get() == s) problems.push_back("open scenes hold '" + s->Name() + "' twice");
    if (s->persistent_) problems.push_back("open scenes hold the persistent scene");
    if (s == active_.Get()) activeOpen = true;
  }
  if (!activeOpen) problems.push_back("the active scene '" + active_->Name() + "' is not open");
  for (const auto& op : ops_) {
    if (!op) {
      problems.push_back("scene operations hold an empty entry");
      continue;
    }
    if (op->done)
      problems.push_back("scene operations hold a finished operation: " + op->sceneName);
    if (!op->unload && !builders_.contains(op->sceneName))
      problems.push_back("scene operations load a scene nobody registered: " + op->sceneName);
  }
}

}  // namespace engine
