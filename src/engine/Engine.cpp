#include "engine/Engine.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <sstream>
#include <unordered_set>

#include "engine/Guard.hpp"
#include "engine/KeyValueStore.hpp"
#include "engine/Log.hpp"
#include "engine/platform/CurrentPlatform.hpp"

namespace engine {
namespace {
// The one process-wide slot: which engine the static accessors reach. Atomic because log lines
// written on other threads look it up too.
std::atomic<Engine*> gCurrent{nullptr};
Engine* gNewest = nullptr;  // the newest engine alive; each keeps the one made before it

std::vector<Engine::ResetHook>& ResetHooks() {
  static std::vector<Engine::ResetHook> hooks;
  return hooks;
}

// The hooks already kept: asked for on hot paths (a singleton's every Instance()), so the
// "already kept?" answer must not walk the list.
std::unordered_set<Engine::ResetHook>& KeptResetHooks() {
  static std::unordered_set<Engine::ResetHook> kept;
  return kept;
}

// The fixed-step accumulator: a step is due when this close to a whole step (float sums never
// land exactly), and after this many steps in one frame the backlog is dropped.
constexpr double kFixedStepSlack = 1e-7;
constexpr int kMaxFixedStepsPerFrame = 8;
// How far smoothDeltaTime moves towards the newest frame's delta each frame.
constexpr float kSmoothDeltaWeight = 0.2f;

constexpr const char* CallName(FrameCall call) {
  switch (call) {
    case FrameCall::Update:
      return "Update";
    case FrameCall::LateUpdate:
      return "LateUpdate";
    case FrameCall::FixedUpdate:
      return "FixedUpdate";
  }
  return "";
}

}  // namespace

// A component whose class keeps the base call needs no place in that list.
bool Engine::Idle(const Component& c, FrameCall call) {
  switch (call) {
    case FrameCall::Update:
      return c.noUpdate_;
    case FrameCall::LateUpdate:
      return c.noLate_;
    case FrameCall::FixedUpdate:
      return c.noFixed_;
  }
  return true;
}

Engine::Engine(std::unique_ptr<Clock> clock) : previous_(gNewest), clock_(std::move(clock)) {
  gNewest = this;
  std::swap(registry_, WaitingRegistry());  // what waited for an engine is this one's now
  gCurrent = this;
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", 0);
  persistent_->loaded_ = true;
  persistent_->persistent_ = true;
  lastClock_ = clock_->Now();
}

Engine::~Engine() {
  Engine* outer = gCurrent;
  gCurrent = this;  // what the teardown calls reaches this engine
  scheduler_.Clear();
  // Every object hears OnDisable and OnDestroy, then the systems go.
  for (auto& s : scenes_) {
    auto roots = s->RootObjects();
    for (auto* o : roots) DestroyNow(*o);
  }
  for (auto* o : persistent_->RootObjects()) DestroyNow(*o);
  scheduler_.Clear();
  scenes_.clear();
  persistent_.reset();
  // Each system stays listed while it is destroyed, and found by nobody after.
  for (auto& s : systems_) {
    delete s.get();
    (void)s.release();
  }
  systems_.clear();
  store_.reset();
  // A hook may ask for more hooks.
  for (std::size_t i = 0; i < ResetHooks().size(); ++i) ResetHooks()[i]();
  Log::Capture::Release(logCaptures_);
  if (gNewest == this) {
    gNewest = previous_;
  } else {
    for (Engine* e = gNewest; e; e = e->previous_)
      if (e->previous_ == this) {
        e->previous_ = previous_;
        break;
      }
  }
  gCurrent = outer == this ? previous_ : outer;
}

Engine& Engine::Get() {
  Engine* e = gCurrent.load(std::memory_order_acquire);
  if (!e) throw std::logic_error("no engine is running");
  return *e;
}
bool Engine::Exists() { return gCurrent.load(std::memory_order_acquire) != nullptr; }
Engine* Engine::CurrentOrNull() { return gCurrent.load(std::memory_order_acquire); }

Engine::Scope::Scope(Engine& engine) : outer_(gCurrent.exchange(&engine)) {}
Engine::Scope::~Scope() { gCurrent = outer_; }

Engine::Registry& Engine::WaitingRegistry() {
  static Registry waiting;  // registered while no engine ran; the next engine takes it
  return waiting;
}

Engine::Registry& Engine::CurrentRegistry() {
  Engine* e = CurrentOrNull();
  return e ? e->registry_ : WaitingRegistry();
}

void Engine::AddResetHook(ResetHook hook) {
  if (KeptResetHooks().insert(hook).second) ResetHooks().push_back(hook);
}

void Engine::SetStore(std::unique_ptr<KeyValueStore> store) { store_ = std::move(store); }

// ---- the frame loop ---------------------------------------------------------------------

namespace {
double EngineWallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

const Platform& Engine::GetPlatform() const { return platform::Current(); }

void Engine::Frame() {
  Scope current(*this);
  const bool measured = frameStats_.Enabled();
  if (measured) frameStats_.BeginFrame(EngineWallSeconds());
  auto& t = time_;
  // 1. Time advances.
  clock_->Tick();
  double now = clock_->Now();
  double raw = std::max(0.0, now - lastClock_);
  lastClock_ = now;
  t.unscaledDeltaTime = static_cast<float>(raw);
  float clamped = std::min(static_cast<float>(raw), t.maximumDeltaTime);
  t.deltaTime = clamped * t.timeScale;
  t.smoothDeltaTime = t.frameCount == 0 ? t.deltaTime
                                        : t.smoothDeltaTime + (t.deltaTime - t.smoothDeltaTime) *
                                                                  kSmoothDeltaWeight;
  t.frameCount += 1;
  t.realtimeSinceStartup = now;
  t.unscaledTime += raw;
  // Game time adds up in double precision so round waits land on the frame they should.
  t.gameTime +=
      static_cast<double>(std::min(raw, static_cast<double>(t.maximumDeltaTime))) * t.timeScale;

  // 2. Platform events: input devices update, pointer callbacks fire.
  for (auto& s : systems_) s->BeginFrame();

  // 3. Fixed steps while the accumulator allows.
  t.fixedAccumulator += t.deltaTime;
  int steps = 0;
  while (t.fixedAccumulator >= t.fixedDeltaTime - kFixedStepSlack &&
         steps < kMaxFixedStepsPerFrame) {
    t.fixedAccumulator -= t.fixedDeltaTime;
    ++steps;
    t.inFixedStep = true;
    RunBehaviours<FrameCall::FixedUpdate>([](Component* c) { c->FixedUpdate(); });
    for (auto& s : systems_) s->FixedStep(t.fixedDeltaTime);
    t.fixedTime += t.fixedDeltaTime;
    scheduler_.RunFixedStep();
    t.inFixedStep = false;
  }
  if (steps == kMaxFixedStepsPerFrame) t.fixedAccumulator = 0;  // a long stall: drop the backlog

  // 4. Start for new components, then Update.
  RunStarts();
  RunBehaviours<FrameCall::Update>([](Component* c) { c->Update(); });

  // 5. Routines and tasks waiting for the next frame, seconds, frames or a predicate.
  scheduler_.RunFrame(t.frameCount, t.gameTime, t.realtimeSinceStartup);

  // 6. LateUpdate, tweens, animators.
  RunBehaviours<FrameCall::LateUpdate>([](Component* c) { c->LateUpdate(); });
  for (auto& s : systems_) s->LateFrame();

  // 7. Render.
  for (auto& s : systems_) s->Render();

  // 8. End of frame: its routines, deferred destroys, finished scene loads and unloads.
  FinishEndOfFrame();
  if (measured) frameStats_.EndFrame(EngineWallSeconds(), raw);
}

void Engine::RunFrames(int n) {
  for (int i = 0; i < n && !quitRequested_; ++i) Frame();
}

void Engine::RunSeconds(double seconds) {
  double end = clock_->Now() + seconds - 1e-9;
  while (clock_->Now() < end && !quitRequested_) Frame();
}

void Engine::FinishEndOfFrame() {
  scheduler_.RunEndOfFrame();
  for (auto& s : systems_) s->EndFrame();
  FlushDestroys();
  FinishSceneOps();
}

void Engine::RunStarts() {
  if (starts_.empty()) return;
  // Traded with a kept buffer: Start may make components that wait for the next round.
  std::vector<Component*>& starts = starting_;
  starts.clear();
  starts.swap(starts_);
  for (std::size_t i = 0; i < starts.size(); ++i) {
    Component* c = starts[i];
    if (!c || c->started_ || !c->live_) continue;
    c->started_ = true;
    Guarded(
        "Start", [&] { return Who(*c); }, [c] { c->Start(); });
    if (c->live_) pendingLive_.push_back(c);
  }
  starts.clear();
}

void Engine::AddTo(Component* c, FrameCall call) {
  const auto k = static_cast<std::size_t>(call);
  if (c->listIndex_[k] >= 0) return;
  c->listIndex_[k] = static_cast<int>(lists_[k].size());
  lists_[k].push_back(c);
}

template <FrameCall Call, class F>
void Engine::RunBehaviours(F call) {
  constexpr auto k = static_cast<std::size_t>(Call);
  if (!pendingLive_.empty()) {
    // Swapped with a kept buffer, so components coming alive never allocate once warm.
    pendingScratch_.swap(pendingLive_);
    pendingLive_.clear();
    for (Component* c : pendingScratch_) {
      if (!c->live_ || !c->started_) continue;
      for (FrameCall each : {FrameCall::Update, FrameCall::LateUpdate, FrameCall::FixedUpdate})
        if (!Idle(*c, each)) AddTo(c, each);
    }
    pendingScratch_.clear();
  }
  auto& list = lists_[k];
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c) continue;
    Guarded(
        CallName(Call), [&] { return Who(*c); }, [&] { call(c); });
    if (list[i] != c) continue;  // left the list during its own call
    if (Idle(*c, Call)) {
      list[i] = nullptr;
      c->listIndex_[k] = -1;
      listsDirty_[k] = true;
    }
  }
  if (listsDirty_[k]) {
    listsDirty_[k] = false;
    std::size_t w = 0;
    for (std::size_t r = 0; r < list.size(); ++r) {
      if (!list[r]) continue;
      list[r]->listIndex_[k] = static_cast<int>(w);
      list[w++] = list[r];
    }
    list.resize(w);
  }
}

void Engine::ComponentWentLive(Component& c) {
  if (!c.started_)
    starts_.push_back(&c);
  else
    pendingLive_.push_back(&c);
}

void Engine::ComponentLeftLive(Component& c) {
  for (std::size_t k = 0; k < kFrameCallCount; ++k) {
    int i = c.listIndex_[k];
    if (i < 0) continue;
    lists_[k][static_cast<std::size_t>(i)] = nullptr;
    c.listIndex_[k] = -1;
    listsDirty_[k] = true;
  }
}

void Engine::NotifyQuit() {
  if (quitNotified_) return;
  Scope current(*this);
  quitNotified_ = true;
  Guarded(
      "application quit notification", [] { return std::string(); },
      [&] { applicationQuitting.Invoke(); });
  ForEachComponent("OnApplicationQuit", [](Component& c) {
    if (c.Awoken()) c.OnApplicationQuit();
  });
}

void Engine::NotifyPause(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  Scope current(*this);
  Guarded(
      "application pause notification", [] { return std::string(); },
      [&] { applicationPaused.Invoke(paused); });
  ForEachComponent("OnApplicationPause", [paused](Component& c) {
    if (c.IsActiveAndEnabled()) c.OnApplicationPause(paused);
  });
}

void Engine::ForEachComponent(const char* where, const std::function<void(Component&)>& call) {
  ForEachScene([&](Scene& s) {
    // Taken first, as weak handles: a call may add or destroy components.
    std::vector<Ref<Component>> all;
    for (auto& o : s.Objects())
      for (auto& c : o->Components()) all.emplace_back(c.get());
    for (auto& c : all)
      if (c)
        Guarded(
            where, [&] { return Who(*c); }, [&] { call(*c); });
  });
}

// ---- destroy ----------------------------------------------------------------------------

void Engine::Destroy(SceneObject& o, float delay) {
  if (delay > 0) {
    delayedDestroys_.push_back({Ref<SceneObject>(&o), {}, time_.gameTime + delay});
    return;
  }
  destroys_.push_back({Ref<SceneObject>(&o), {}, 0});
}

void Engine::Destroy(Component& c, float delay) {
  if (delay > 0) {
    delayedDestroys_.push_back({{}, Ref<Component>(&c), time_.gameTime + delay});
    return;
  }
  c.destroying_ = true;
  destroys_.push_back({{}, Ref<Component>(&c), 0});
}

void Engine::FlushDestroys() {
  if (!delayedDestroys_.empty()) {
    const double now = time_.gameTime;
    // Due ones move on, the rest close up in place: no buffer is made.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < delayedDestroys_.size(); ++i) {
      PendingDestroy& d = delayedDestroys_[i];
      if (d.at <= now + 1e-9) {
        destroys_.push_back(std::move(d));
      } else {
        if (kept != i) delayedDestroys_[kept] = std::move(d);
        ++kept;
      }
    }
    delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<std::ptrdiff_t>(kept),
                           delayedDestroys_.end());
  }
  // OnDestroy may destroy more: those go in the same end of frame. The two buffers trade
  // places each round and keep their capacity.
  for (int round = 0; round < 16 && !destroys_.empty(); ++round) {
    destroying_.clear();
    destroying_.swap(destroys_);
    for (auto& d : destroying_) {
      if (d.object)
        DestroyNow(*d.object);
      else if (d.component)
        DestroyComponentNow(*d.component);
    }
    destroying_.clear();
  }
}

// A component's last call, OnDestroy (when it ever woke), then it leaves every list of the loop.
void Engine::RetireComponent(Component& c) {
  if (c.awoken_)
    Guarded(
        "OnDestroy", [&] { return Who(c); }, [&] { c.OnDestroy(); });
  c.destroyed_ = true;
  ComponentLeftLive(c);
  std::erase(starts_, &c);
  std::erase(pendingLive_, &c);
}

void Engine::DestroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  SceneObject& o = c.Owner();
  o.DeactivateComponent(c, true);
  RetireComponent(c);
  auto& comps = o.components_;
  auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == &c; });
  if (it != comps.end()) comps.erase(it);
}

void Engine::DestroyNow(SceneObject& root) {
  if (root.destroying_) return;
  Ref<SceneObject> keep(&root);
  root.destroying_ = true;
  root.RefreshActive();  // OnDisable down the subtree, routines stopped
  // Collect the subtree, parents first: into the kept buffer, unless a destroy inside this
  // one (a scene closed from OnDestroy) is using it already.
  std::vector<SceneObject*> nested;
  std::vector<SceneObject*>& subtree = destroyDepth_ == 0 ? subtreeScratch_ : nested;
  struct DepthGuard {
    int& depth;
    ~DepthGuard() { --depth; }
  } depthGuard{++destroyDepth_};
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
      RetireComponent(c);
    }
    for (auto& s : systems_) s->OnObjectDestroyed(*o);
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

// ---- objects ----------------------------------------------------------------------------

SceneObject& Engine::CreateObject(std::string name, Transform* parent) {
  Scene* scene = parent ? parent->Owner().GetScene() : ActiveScene();
  if (!scene) scene = persistent_.get();
  SceneObject& o = scene->CreateObject(std::move(name));
  if (parent) o.transform_.SetParent(parent, false);
  return o;
}

void Engine::RegisterTemplate(std::string name, TemplateBuilder builder) {
  CurrentRegistry().templates[std::move(name)] = std::move(builder);
}

bool Engine::TemplateRegistered(std::string_view name) {
  return CurrentRegistry().templates.contains(name);
}

SceneObject* Engine::Instantiate(std::string_view name, Transform* parent) {
  return Build(name, parent, nullptr);
}

SceneObject* Engine::Instantiate(std::string_view name, Vec3 position, Quat rotation,
                                 Transform* parent) {
  const Pose pose{position, rotation};
  return Build(name, parent, &pose);
}

SceneObject* Engine::Build(std::string_view name, Transform* parent, const Pose* pose) {
  auto it = registry_.templates.find(name);
  if (it == registry_.templates.end()) {
    Log::Error("Template not found: " + std::string(name));
    return nullptr;
  }
  Scene* scene = parent ? parent->Owner().GetScene() : ActiveScene();
  if (!scene) scene = persistent_.get();
  auto owned = std::make_unique<SceneObject>(std::string(name), scene);
  SceneObject& root = *owned;
  Scope current(*this);
  root.constructing_ = true;
  scene->Adopt(std::move(owned));
  if (parent) root.transform_.SetParent(parent, false);
  it->second(root);
  // Placed after the builder, so the template's own placement of the root is overridden.
  if (pose) root.transform_.SetPositionAndRotation(pose->position, pose->rotation);
  root.constructing_ = false;
  root.RefreshActive();
  return &root;
}

const std::vector<int>& Engine::ClassesPassing(ComponentTest is) const {
  auto it = std::find_if(classesOfTest_.begin(), classesOfTest_.end(),
                         [is](const ClassesOfTest& k) { return k.is == is; });
  if (it == classesOfTest_.end()) {
    classesOfTest_.push_back({is, {}, {}, 0});
    it = classesOfTest_.end() - 1;
  }
  const auto& live = ComponentTypes::Live();
  for (; it->seen < live.size(); ++it->seen) it->unasked.push_back(static_cast<int>(it->seen));
  // A class is asked about through one of its components, so only once one is live.
  for (std::size_t i = 0; i < it->unasked.size();) {
    const int id = it->unasked[i];
    const auto& list = live[static_cast<std::size_t>(id)];
    if (list.empty()) {
      ++i;
      continue;
    }
    if (is(*list.front())) it->passing.push_back(id);
    it->unasked[i] = it->unasked.back();
    it->unasked.pop_back();
  }
  return it->passing;
}

void Engine::CollectOfType(ComponentTest is, bool includeInactive,
                           std::vector<Component*>& out) const {
  out.clear();
  foundOrder_.clear();
  const auto& live = ComponentTypes::Live();
  for (const int id : ClassesPassing(is)) {
    for (Component* c : live[static_cast<std::size_t>(id)]) {
      if (c->destroyed_ || !c->owner_) continue;
      const SceneObject& o = *c->owner_;
      if (!includeInactive && !o.ActiveInHierarchy()) continue;
      // Only this engine's scenes, ranked as the scene walk ranks them.
      std::size_t scene = scenes_.size() + 1;
      if (o.scene_ == persistent_.get()) {
        scene = scenes_.size();
      } else {
        for (std::size_t i = 0; i < scenes_.size(); ++i)
          if (scenes_[i].get() == o.scene_) {
            scene = i;
            break;
          }
      }
      if (scene > scenes_.size() || o.sceneIndex_ < 0) continue;
      std::size_t index = 0;
      while (index < o.components_.size() && o.components_[index].get() != c) ++index;
      foundOrder_.push_back({scene, static_cast<std::size_t>(o.sceneIndex_), index, c});
    }
  }
  std::sort(foundOrder_.begin(), foundOrder_.end(),
            [](const FoundComponent& a, const FoundComponent& b) {
              if (a.scene != b.scene) return a.scene < b.scene;
              if (a.object != b.object) return a.object < b.object;
              return a.component < b.component;
            });
  out.reserve(foundOrder_.size());
  for (const auto& f : foundOrder_) out.push_back(f.c);
}

Component* Engine::FirstOfType(ComponentTest is, bool includeInactive) const {
  CollectOfType(is, includeInactive, foundScratch_);
  return foundScratch_.empty() ? nullptr : foundScratch_.front();
}

void Engine::ForEachScene(const std::function<void(Scene&)>& f) const {
  for (auto& s : scenes_) f(*s);
  f(*persistent_);
}

SceneObject* Engine::FindObject(std::string_view name) const {
  SceneObject* found = nullptr;
  bool path = name.find('/') != std::string_view::npos;
  ForEachScene([&](Scene& s) {
    for (auto& o : s.Objects()) {
      if (found) return;
      if (!o->ActiveInHierarchy()) continue;
      if (!path) {
        if (o->Name() == name) found = o.get();
      } else if (!o->GetTransform().Parent()) {
        auto slash = name.find('/');
        if (o->Name() == name.substr(0, slash))
          if (auto* t = o->GetTransform().Find(name.substr(slash + 1)))
            if (t->Owner().ActiveInHierarchy()) found = &t->Owner();
      }
    }
  });
  return found;
}

void Engine::MoveToScene(SceneObject& o, Scene& target) {
  if (o.scene_ == &target) return;
  std::vector<SceneObject*> subtree{&o};
  for (std::size_t i = 0; i < subtree.size(); ++i)
    for (auto* t : subtree[i]->transform_.Children()) subtree.push_back(&t->Owner());
  for (auto* x : subtree) {
    auto owned = x->scene_->Release(*x);
    target.Adopt(std::move(owned));
  }
}

void Engine::DontDestroyOnLoad(SceneObject& o) {
  SceneObject& root = o.GetTransform().Root()->Owner();
  MoveToScene(root, *persistent_);
  root.RefreshActive();
}

// ---- scenes -----------------------------------------------------------------------------

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
  CurrentRegistry().scenes[std::move(name)] = std::move(builder);
}
bool Engine::SceneRegistered(std::string_view name) {
  return CurrentRegistry().scenes.contains(name);
}
std::vector<std::string> Engine::RegisteredScenes() {
  std::vector<std::string> out;
  for (auto& [k, v] : CurrentRegistry().scenes) out.push_back(k);
  return out;
}

Scene* Engine::GetSceneByName(std::string_view name) const {
  for (auto& s : scenes_)
    if (s->Name() == name) return s.get();
  return nullptr;
}

Scene& Engine::BuildScene(const std::string& name) {
  auto s = std::make_unique<Scene>(name, nextSceneHandle_++);
  Scene& ref = *s;
  scenes_.push_back(std::move(s));
  registry_.scenes.find(name)->second(ref);  // objects stay asleep until the scene is loaded
  return ref;
}

void Engine::ActivateScene(Scene& s) {
  s.loaded_ = true;
  std::vector<Ref<SceneObject>> roots;
  for (auto* o : s.RootObjects()) roots.emplace_back(o);
  for (auto& o : roots)
    if (o) o->RefreshActive();
}

Scene& Engine::LoadFirstScene(std::string_view name) {
  if (!registry_.scenes.contains(name))
    throw std::invalid_argument("unknown first scene: " + std::string(name));
  Scope current(*this);
  while (!scenes_.empty()) CloseScene(*scenes_.back());
  Scene& s = BuildScene(std::string(name));
  ActivateScene(s);
  SetActiveScene(s);
  Guarded(
      "scene loaded notification", [&] { return s.Name(); },
      [&] { sceneLoaded.Invoke(s, LoadSceneMode::Single); });
  return s;
}

AsyncOperation* Engine::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  if (!registry_.scenes.contains(name)) {
    Log::Error(
        "Scene '" + std::string(name) +
        "' couldn't be loaded because it has not been registered or the name is misspelled.");
    return nullptr;
  }
  auto op = std::make_unique<AsyncOperation>();
  op->sceneName = std::string(name);
  op->mode = mode;
  sceneOps_.push_back(std::move(op));
  return sceneOps_.back().get();
}

AsyncOperation* Engine::UnloadSceneAsync(std::string_view name) {
  Scene* s = GetSceneByName(name);
  if (!s) {
    Log::Error("Scene to unload is invalid: " + std::string(name));
    return nullptr;
  }
  return UnloadSceneAsync(*s);
}

AsyncOperation* Engine::UnloadSceneAsync(Scene& s) {
  auto op = std::make_unique<AsyncOperation>();
  op->unload = true;
  op->sceneName = s.Name();
  op->scene = Ref<Scene>(&s);
  sceneOps_.push_back(std::move(op));
  return sceneOps_.back().get();
}

bool Engine::SetActiveScene(Scene& s) {
  if (!s.loaded_ || s.persistent_) return false;
  Scene* previous = active_.Get();
  if (previous == &s) return true;
  active_ = Ref<Scene>(&s);
  Guarded(
      "active scene notification", [&] { return s.Name(); },
      [&] { activeSceneChanged.Invoke(previous, &s); });
  return true;
}

void Engine::CloseScene(Scene& s) {
  auto roots = s.RootObjects();
  std::vector<Ref<SceneObject>> refs(roots.begin(), roots.end());
  for (auto& o : refs)
    if (o) DestroyNow(*o);
  s.loaded_ = false;
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& p) { return p.get() == &s; });
  if (it == scenes_.end()) return;
  std::unique_ptr<Scene> owned = std::move(*it);
  scenes_.erase(it);
  if (active_.Get() == &s) {
    active_ = nullptr;
    if (!scenes_.empty()) SetActiveScene(*scenes_.front());
  }
  Guarded(
      "scene unloaded notification", [&] { return owned->Name(); },
      [&] { sceneUnloaded.Invoke(*owned); });
}

void Engine::FinishSceneOps() {
  // Old operation objects live one more frame so callers can still read IsDone.
  finishedOps_.clear();
  if (sceneOps_.empty()) return;
  auto ops = std::move(sceneOps_);
  sceneOps_.clear();
  for (auto& op : ops) {
    if (op->unload) {
      if (op->scene) CloseScene(*op->scene);
    } else {
      if (op->mode == LoadSceneMode::Single)
        while (!scenes_.empty()) CloseScene(*scenes_.back());
      Scene& s = BuildScene(op->sceneName);
      ActivateScene(s);
      op->scene = Ref<Scene>(&s);
      if (!active_) SetActiveScene(s);
      Guarded(
          "scene loaded notification", [&] { return s.Name(); },
          [&] { sceneLoaded.Invoke(s, op->mode); });
    }
    op->done = true;
    Guarded(
        "scene operation callback", [&] { return op->sceneName; },
        [&] { op->completed.Invoke(*op); });
    finishedOps_.push_back(std::move(op));
  }
}

// ---- the scene tree as text ---------------------------------------------------------------

namespace {
void DumpObject(std::ostringstream& out, const SceneObject& o, int depth) {
  out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << "- " << o.Name();
  if (!o.ActiveSelf())
    out << " (inactive)";
  else if (!o.ActiveInHierarchy())
    out << " (inactive in hierarchy)";
  if (o.Tag() != "Untagged") out << " tag=" << o.Tag();
  if (o.Layer() != 0) out << " layer=" << o.Layer();
  if (!o.Components().empty()) {
    out << " :";
    for (auto& c : o.Components()) {
      out << ' ' << c->TypeName();
      if (!c->Enabled()) out << "(disabled)";
    }
  }
  out << '\n';
  for (auto* child : o.GetTransform().Children()) DumpObject(out, child->Owner(), depth + 1);
}
}  // namespace

std::string Engine::DumpScenes() const {
  std::ostringstream out;
  ForEachScene([&](Scene& s) {
    out << "Scene \"" << s.Name() << "\"";
    if (&s == active_.Get()) out << " (active)";
    out << '\n';
    for (auto* o : s.RootObjects()) DumpObject(out, *o, 1);
  });
  return out.str();
}

}  // namespace engine
