#include "engine/Engine.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <sstream>

#include "engine/Guard.hpp"
#include "engine/KeyValueStore.hpp"
#include "engine/Log.hpp"
#include "engine/Misuse.hpp"

namespace engine {
namespace {
// The one process-wide slot: which engine the static accessors reach. Atomic because log lines
// written on other threads look it up too.
std::atomic<Engine*> gCurrent{nullptr};
Engine* gNewest = nullptr;  // the newest engine alive; each keeps the one made before it

// The fixed-step accumulator: a step is due when this close to a whole step (float sums never
// land exactly), and after this many steps in one frame the backlog is dropped.
constexpr double kFixedStepSlack = 1e-7;
constexpr int kMaxFixedStepsPerFrame = 8;
// How far smoothDeltaTime moves towards the newest frame's delta each frame.
constexpr float kSmoothDeltaWeight = 0.2f;

}  // namespace

Engine::Engine(std::unique_ptr<Clock> clock)
    : previous_(gNewest),
      clock_(std::move(clock)),
      destroys_(lists_,
                [this](SceneObject& o) {
                  for (auto& s : systems_) s->OnObjectDestroyed(o);
                }),
      scenes_(*this, destroys_) {
  gNewest = this;
  // What waited for an engine is this one's now.
  Registry& waiting = WaitingRegistry();
  std::swap(scenes_.SceneBuilders(), waiting.scenes);
  std::swap(templates_, waiting.templates);
  runState_.TakeFrom(RunState::Waiting());
  gCurrent = this;
  lastClock_ = clock_->Now();
}

Engine::~Engine() {
  Engine* outer = gCurrent;
  gCurrent = this;  // what the teardown calls reaches this engine
  scheduler_.Clear();
  // Every object hears OnDisable and OnDestroy, then the systems go.
  scenes_.CloseAll();
  scheduler_.Clear();
  scenes_.ReleaseScenes();
  // Each system stays listed while it is destroyed, and found by nobody after.
  for (auto& s : systems_) {
    delete s.get();
    (void)s.release();
  }
  systems_.clear();
  store_.reset();
  // The run's state goes last, so what the objects and systems asked for on their way out goes
  // with it.
  runState_.Clear();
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

SceneRegistry::Builders& Engine::CurrentSceneBuilders() {
  Engine* e = CurrentOrNull();
  return e ? e->scenes_.SceneBuilders() : WaitingRegistry().scenes;
}

Engine::TemplateBuilders& Engine::CurrentTemplateBuilders() {
  Engine* e = CurrentOrNull();
  return e ? e->templates_ : WaitingRegistry().templates;
}

void Engine::SetStore(std::unique_ptr<KeyValueStore> store) { store_ = std::move(store); }

// ---- the frame loop ---------------------------------------------------------------------

namespace {
double EngineWallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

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
    lists_.Run<FrameCall::FixedUpdate>([](Component* c) { c->FixedUpdate(); });
    for (auto& s : systems_) s->FixedStep(t.fixedDeltaTime);
    t.fixedTime += t.fixedDeltaTime;
    scheduler_.RunFixedStep();
    t.inFixedStep = false;
  }
  if (steps == kMaxFixedStepsPerFrame) t.fixedAccumulator = 0;  // a long stall: drop the backlog

  // 4. Start for new components, then Update.
  lists_.RunStarts();
  lists_.Run<FrameCall::Update>([](Component* c) { c->Update(); });

  // 5. Routines and tasks waiting for the next frame, seconds, frames or a predicate.
  scheduler_.RunFrame(t.frameCount, t.gameTime, t.realtimeSinceStartup);

  // 6. LateUpdate, tweens, animators.
  lists_.Run<FrameCall::LateUpdate>([](Component* c) { c->LateUpdate(); });
  for (auto& s : systems_) s->LateFrame();

  // 7. Render.
  for (auto& s : systems_) s->Render();

  // 8. End of frame: its routines, deferred destroys, finished scene loads and unloads.
  FinishEndOfFrame();
#if VARDO_DEBUG_BUILD
  // The lists must come out of every frame whole: a broken one stops a debug run here, at the
  // frame that broke it.
  if (const std::vector<std::string> problems = Validate(); !problems.empty())
    VARDO_ASSERT(false, problems.front());
#endif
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
  destroys_.Flush(time_.gameTime);
  scenes_.FinishOps();
}

std::vector<std::string> Engine::Validate() const {
  std::vector<std::string> problems;
  lists_.Validate(problems);
  destroys_.Validate(problems);
  scenes_.Validate(problems);
  return problems;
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
  destroys_.Destroy(o, delay > 0 ? time_.gameTime + delay : 0);
}

void Engine::Destroy(Component& c, float delay) {
  destroys_.Destroy(c, delay > 0 ? time_.gameTime + delay : 0);
}

// ---- objects ----------------------------------------------------------------------------

SceneObject& Engine::CreateObject(std::string name, Transform* parent) {
  Scene* scene = parent ? parent->Owner().GetScene() : ActiveScene();
  if (!scene) scene = &scenes_.Persistent();
  SceneObject& o = scene->CreateObject(std::move(name));
  if (parent) o.transform_.SetParent(parent, false);
  return o;
}

void Engine::RegisterTemplate(std::string name, TemplateBuilder builder) {
  CurrentTemplateBuilders()[std::move(name)] = std::move(builder);
}

bool Engine::TemplateRegistered(std::string_view name) {
  return CurrentTemplateBuilders().contains(name);
}

SceneObject* Engine::Instantiate(std::string_view name, Transform* parent) {
  return Build(name, parent, nullptr);
}

SceneObject* Engine::Instantiate(std::string_view name, Vec3 position, Quat rotation,
                                 Transform* parent) {
  const Pose pose{position, rotation};
  return Build(name, parent, &pose);
}

SceneObject* Engine::Instantiate(const TemplateRef& t, Vec3 position, Quat rotation,
                                 Transform* parent) {
  const Pose pose{position, rotation};
  return Build(t.name, parent, &pose, t.origin);
}

SceneObject* Engine::Build(std::string_view name, Transform* parent, const Pose* pose,
                           std::string_view origin) {
  auto it = templates_.find(name);
  VARDO_CHECK(it != templates_.end(),
              "Template not found: " + std::string(name) +
                  (origin.empty() ? std::string() : " (asked for by " + std::string(origin) + ")"),
              nullptr);
  Scene* scene = parent ? parent->Owner().GetScene() : ActiveScene();
  if (!scene) scene = &scenes_.Persistent();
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
      const auto& open = scenes_.Open();
      std::size_t scene = open.size() + 1;
      if (o.scene_ == &scenes_.Persistent()) {
        scene = open.size();
      } else {
        for (std::size_t i = 0; i < open.size(); ++i)
          if (open[i].get() == o.scene_) {
            scene = i;
            break;
          }
      }
      if (scene > open.size() || o.sceneIndex_ < 0) continue;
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
  MoveToScene(root, scenes_.Persistent());
  root.RefreshActive();
}

// ---- scenes -----------------------------------------------------------------------------

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
  CurrentSceneBuilders()[std::move(name)] = std::move(builder);
}
bool Engine::SceneRegistered(std::string_view name) {
  return CurrentSceneBuilders().contains(name);
}
std::vector<std::string> Engine::RegisteredScenes() {
  std::vector<std::string> out;
  for (auto& [k, v] : CurrentSceneBuilders()) out.push_back(k);
  return out;
}

Scene& Engine::LoadFirstScene(std::string_view name) {
  Scope current(*this);
  return scenes_.LoadFirst(name);
}

AsyncOperation* Engine::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  return scenes_.LoadAsync(name, mode);
}

AsyncOperation* Engine::UnloadSceneAsync(std::string_view name) {
  return scenes_.UnloadAsync(name);
}

AsyncOperation* Engine::UnloadSceneAsync(Scene& scene) { return scenes_.UnloadAsync(scene); }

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
    if (&s == scenes_.Active()) out << " (active)";
    out << '\n';
    for (auto* o : s.RootObjects()) DumpObject(out, *o, 1);
  });
  return out.str();
}

}  // namespace engine
