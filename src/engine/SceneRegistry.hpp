#pragma once
// The scenes of one engine: the builders registered by name, the open scenes in the order they
// were loaded, the scene that survives scene changes, the active one, and the loads and unloads
// in flight. A load or unload is asked for during a frame and done at its end; the first scene
// is loaded at once.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.hpp"
#include "engine/Ref.hpp"
#include "engine/Scene.hpp"

namespace engine {

class DestroyQueue;
class Engine;

// A scene load or unload in flight; done at a frame boundary, never inside the call.
class AsyncOperation {
 public:
  bool IsDone() const { return done; }
  float Progress() const { return done ? 1.0f : 0.0f; }
  Event<AsyncOperation&> completed;
  bool done = false;
  bool unload = false;
  std::string sceneName;
  LoadSceneMode mode = LoadSceneMode::Additive;
  Ref<Scene> scene;
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneRegistry {
 public:
  using Builders = std::map<std::string, SceneBuilder, std::less<>>;

  // The engine's scene events are raised here; closing a scene takes its objects down at once.
  SceneRegistry(Engine& engine, DestroyQueue& destroys);
  ~SceneRegistry();
  SceneRegistry(const SceneRegistry&) = delete;
  SceneRegistry& operator=(const SceneRegistry&) = delete;

  Builders& SceneBuilders() { return builders_; }

  Scene& LoadFirst(std::string_view name);
  // Null, after a misuse line, for a name nobody registered or a scene not open.
  AsyncOperation* LoadAsync(std::string_view name, LoadSceneMode mode);
  AsyncOperation* UnloadAsync(std::string_view name);
  AsyncOperation* UnloadAsync(Scene& scene);
  // The end of the frame: the loads and unloads asked for, in the order asked.
  void FinishOps();
  // Every open scene's objects go (an engine's end); ReleaseScenes then frees the scenes.
  void CloseAll();
  void ReleaseScenes();

  int Count() const { return static_cast<int>(scenes_.size()); }
  Scene& At(int index) const { return *scenes_.at(static_cast<std::size_t>(index)); }
  Scene* ByName(std::string_view name) const;
  Scene* Active() const { return active_.Get(); }
  bool SetActive(Scene& scene);
  Scene& Persistent() { return *persistent_; }
  const Scene& Persistent() const { return *persistent_; }
  const std::vector<std::unique_ptr<Scene>>& Open() const { return scenes_; }
  // The open scenes, then the persistent one.
  void ForEach(const std::function<void(Scene&)>& f) const;

  // Adds a line per thing wrong with the open scenes (an empty entry, one listed twice, the
  // persistent one among them, an active scene not open) and with the operations in flight (a
  // finished one still waiting, a load of a name nobody registered).
  void Validate(std::vector<std::string>& problems) const;

 private:
  Scene& Build(const std::string& name);
  void Close(Scene& s);
  static void Activate(Scene& s);

  Engine& engine_;
  DestroyQueue& destroys_;
  Builders builders_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> persistent_;
  Ref<Scene> active_;
  int nextHandle_ = 1;
  std::vector<std::unique_ptr<AsyncOperation>> ops_;
  std::vector<std::unique_ptr<AsyncOperation>> finishedOps_;
};

}  // namespace engine
