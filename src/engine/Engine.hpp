#pragma once
// The engine: scenes, templates, the frame loop and the systems plugged into it.
// Everything reaches the current engine through Engine::Get(); the engine owns what one run
// keeps (time, scheduler, systems, scene and template registries, log captures, and the run's
// state table), so two engines in one process never share any of it. Its parts: the scenes and
// their loading (SceneRegistry), the destroys waiting for the end of the frame (DestroyQueue)
// and the component lists each call of the frame walks (FrameLists); Frame alone says when each
// runs.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DestroyQueue.hpp"
#include "engine/Event.hpp"
#include "engine/FrameLists.hpp"
#include "engine/FrameStats.hpp"
#include "engine/Log.hpp"
#include "engine/RunState.hpp"
#include "engine/Scene.hpp"
#include "engine/SceneRegistry.hpp"
#include "engine/Scheduler.hpp"
#include "engine/Time.hpp"

namespace engine {

class KeyValueStore;

// A plug-in of the frame loop (input, physics, tweens, animators, audio, rendering).
// The engine calls each hook at its fixed place in the frame; see Engine::Frame.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void BeginFrame() {}             // platform events, input devices
  virtual void FixedStep(float /*dt*/) {}  // physics integration and contacts
  virtual void LateFrame() {}              // tweens, animators
  virtual void Render() {}                 // drawing (nothing when headless)
  virtual void EndFrame() {}
  virtual void OnObjectDestroyed(SceneObject& /*o*/) {}
};

using TemplateBuilder = std::function<void(SceneObject& root)>;

// A reference to a template by name, as an authored field holds it, and where it was read
// ("DataBase.json, field levels[3].ObjectTemplate"; empty when made in code), so a name that
// is no template is reported with the field that asked for it.
struct TemplateRef {
  std::string name;
  std::string origin;
  explicit operator bool() const { return !name.empty(); }
  bool operator==(const TemplateRef& other) const { return name == other.name; }
};

class Engine {
 public:
  explicit Engine(std::unique_ptr<Clock> clock);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The current engine: the newest one from its construction on; when it ends, the one made
  // before it. Its frames, its teardown, quit, pause, first scene and template builds make it
  // current while they run, whichever engine was current before.
  static Engine& Get();
  static bool Exists();
  static Engine* CurrentOrNull();

  // Makes an engine the current one until the scope ends (a test that drives two engines).
  class Scope {
   public:
    explicit Scope(Engine& engine);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    Engine* outer_;
  };

  // ---- the frame loop -------------------------------------------------------------
  void Frame();
  void RunFrames(int n);
  void RunSeconds(double seconds);
  Clock& GetClock() { return *clock_; }
  // Frame times (and allocations, when counted) of this engine's frames, once enabled.
  FrameStats& GetFrameStats() { return frameStats_; }
  const FrameStats& GetFrameStats() const { return frameStats_; }
  bool QuitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }
  // Application quit: every component hears OnApplicationQuit once.
  void NotifyQuit();
  void NotifyPause(bool paused);
  bool Paused() const { return paused_; }
  Event<bool> applicationPaused;
  Event<> applicationQuitting;

  // ---- systems ----------------------------------------------------------------------
  template <class T, class... Args>
  T& AddSystem(Args&&... args) {
    auto s = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *s;
    systems_.push_back(std::move(s));
    return ref;
  }
  template <class T>
  T* GetSystem() const {
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // ---- scenes -----------------------------------------------------------------------
  // Registries belong to the current engine; what is registered with no engine running waits
  // for the next engine.
  static void RegisterScene(std::string name, SceneBuilder builder);
  static bool SceneRegistered(std::string_view name);
  static std::vector<std::string> RegisteredScenes();
  // Loads the first scene at once (start-up), replacing whatever is open.
  Scene& LoadFirstScene(std::string_view name);
  AsyncOperation* LoadSceneAsync(std::string_view name,
                                 LoadSceneMode mode = LoadSceneMode::Additive);
  AsyncOperation* UnloadSceneAsync(std::string_view name);
  AsyncOperation* UnloadSceneAsync(Scene& scene);
  int SceneCount() const { return scenes_.Count(); }
  Scene& GetSceneAt(int index) const { return scenes_.At(index); }
  Scene* GetSceneByName(std::string_view name) const { return scenes_.ByName(name); }
  Scene* ActiveScene() const { return scenes_.Active(); }
  bool SetActiveScene(Scene& scene) { return scenes_.SetActive(scene); }
  Scene& PersistentScene() { return scenes_.Persistent(); }
  // Moves a root object (and its children) to the scene that survives scene changes.
  void DontDestroyOnLoad(SceneObject& o);
  void MoveToScene(SceneObject& o, Scene& target);
  Event<Scene&, LoadSceneMode> sceneLoaded;
  Event<Scene&> sceneUnloaded;
  Event<Scene*, Scene*> activeSceneChanged;  // previous (may be null), next

  // ---- objects ----------------------------------------------------------------------
  SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
  static void RegisterTemplate(std::string name, TemplateBuilder builder);
  static bool TemplateRegistered(std::string_view name);
  // Builds a template; null (and an error line) for an unknown name.
  SceneObject* Instantiate(std::string_view templateName, Transform* parent = nullptr);
  SceneObject* Instantiate(std::string_view templateName, Vec3 position, Quat rotation,
                           Transform* parent = nullptr);
  SceneObject* Instantiate(const TemplateRef& t, Transform* parent = nullptr) {
    return Build(t.name, parent, nullptr, t.origin);
  }
  SceneObject* Instantiate(const TemplateRef& t, Vec3 position, Quat rotation,
                           Transform* parent = nullptr);
  // Deferred to the end of the frame (or to the end of the frame after the delay). Destroying
  // what is already on its way is a misuse (an error line; nothing more happens).
  void Destroy(SceneObject& o, float delaySeconds = 0);
  void Destroy(Component& c, float delaySeconds = 0);
  SceneObject* FindObject(std::string_view name) const;  // active objects, every open scene
  // Found through the live components of each class, in scene order (the open scenes, then
  // the persistent one; objects and components in the order they were made).
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    Component* c = FirstOfType(&ComponentIsA<T>, includeInactive);
    return c ? ComponentAs<T>(c) : nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    FindObjectsOfType(out, includeInactive);
    return out;
  }
  // The same into a buffer the caller keeps (what it held goes; its capacity stays).
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
    out.clear();
    CollectOfType(&ComponentIsA<T>, includeInactive, foundScratch_);
    out.reserve(foundScratch_.size());
    for (Component* c : foundScratch_) out.push_back(ComponentAs<T>(c));
  }
  void ForEachScene(const std::function<void(Scene&)>& f) const { scenes_.ForEach(f); }

  // The scene tree as text: scenes, objects, active flags, components.
  std::string DumpScenes() const;

  // What is wrong with the engine's lists (the frame lists, the destroy queue, the scenes and
  // their operations in flight), one line each; empty when all is well. Debug and sanitizer
  // builds assert it at the end of every frame.
  std::vector<std::string> Validate() const;

  // ---- services the engine keeps ---------------------------------------------------------
  KeyValueStore* Store() const { return store_.get(); }
  // The live engine's store; null without an engine or without a store.
  static KeyValueStore* CurrentStore() { return Exists() ? Get().Store() : nullptr; }
  void SetStore(std::unique_ptr<KeyValueStore> store);
  Scheduler& GetScheduler() { return scheduler_; }
  Time::State& TimeState() { return time_; }
  bool Headless() const { return headless_; }
  void SetHeadless(bool h) { headless_ = h; }
  // What this run keeps outside its scenes (engine/RunState.hpp): taken over from the waiting
  // table when the engine is made, destroyed, newest first, after its scenes and systems.
  RunState& State() { return runState_; }

  // Internal: called by objects and components.
  void ComponentWentLive(Component& c) { lists_.WentLive(c); }
  void ComponentLeftLive(Component& c) { lists_.LeftLive(c); }

 private:
  friend class SceneObject;
  friend class Log;
  struct Pose {
    Vec3 position;
    Quat rotation;
  };
  SceneObject* Build(std::string_view templateName, Transform* parent, const Pose* pose,
                     std::string_view origin = {});
  void ForEachComponent(const char* where, const std::function<void(Component&)>& call);
  using ComponentTest = bool (*)(const Component&);
  // Live components passing the test, of this engine's scenes, in scene order.
  void CollectOfType(ComponentTest is, bool includeInactive, std::vector<Component*>& out) const;
  Component* FirstOfType(ComponentTest is, bool includeInactive) const;
  void FinishEndOfFrame();

  Engine* previous_ = nullptr;  // the engine made before this one, while it lives
  std::unique_ptr<Clock> clock_;
  Time::State time_;
  FrameStats frameStats_;
  Scheduler scheduler_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  FrameLists lists_;
  DestroyQueue destroys_;
  SceneRegistry scenes_;
  using TemplateBuilders = std::map<std::string, TemplateBuilder, std::less<>>;
  TemplateBuilders templates_;
  // What is registered while no engine runs, for the next engine.
  struct Registry {
    SceneRegistry::Builders scenes;
    TemplateBuilders templates;
  };
  static Registry& WaitingRegistry();
  // The current engine's builders, or with no engine running the waiting ones.
  static SceneRegistry::Builders& CurrentSceneBuilders();
  static TemplateBuilders& CurrentTemplateBuilders();
  Log::Capture* logCaptures_ = nullptr;  // the newest capture opened while this engine ran

  struct FoundComponent {
    std::size_t scene, object, component;
    Component* c;
  };
  mutable std::vector<FoundComponent> foundOrder_;
  mutable std::vector<Component*> foundScratch_;
  // Per class test asked for, the live lists (type ids) of the classes that pass it, and the
  // ids not yet asked about (no component of theirs was live when last looked at): a search
  // visits only its own classes' lists.
  struct ClassesOfTest {
    ComponentTest is = nullptr;
    std::vector<int> passing, unasked;
    std::size_t seen = 0;  // type ids below this are in one of the two lists
  };
  mutable std::vector<ClassesOfTest> classesOfTest_;
  const std::vector<int>& ClassesPassing(ComponentTest is) const;

  std::unique_ptr<KeyValueStore> store_;
  RunState runState_;
  double lastClock_ = 0;
  bool quitRequested_ = false;
  bool quitNotified_ = false;
  bool paused_ = false;
  bool headless_ = true;
};

// Shorthands for the current engine.
inline SceneObject& CreateObject(std::string name, Transform* parent = nullptr) {
  return Engine::Get().CreateObject(std::move(name), parent);
}
inline void Destroy(SceneObject& o, float delay = 0) { Engine::Get().Destroy(o, delay); }
inline void Destroy(Component& c, float delay = 0) { Engine::Get().Destroy(c, delay); }

}  // namespace engine
