#include "core/TovuSceneManager.hpp"

#include "core/TovuLog.hpp"
#include "engine/Engine.hpp"

namespace tovu {

void TovuSceneManager::EnsureInitialized() {
  if (_initialized) return;
  _initialized = true;
  auto& engine = engine::Engine::Get();
  engine.sceneLoaded += &TovuSceneManager::AdditiveSceneLoaded;
  engine.sceneUnloaded += &TovuSceneManager::SceneUnloadComplete;
  engine.activeSceneChanged += &TovuSceneManager::SceneManagerOnactiveSceneChanged;
}

void TovuSceneManager::Log(std::string_view message) {
  TovuLog::Log("blue", "[tovu] SceneManager", message);
}

void TovuSceneManager::Init() {
  EnsureInitialized();
  Log("init");
}

void TovuSceneManager::LoadAdditively(std::string_view sceneName, LoadCallback callback,
                                      bool notLoadIfLoaded) {
  EnsureInitialized();
  if (notLoadIfLoaded) {
    if (engine::Scene* open = GetSceneIfOpen(sceneName)) {
      if (callback) callback(*open);
      return;
    }
  }
  if (auto pending = LoadSceneRequests->find(sceneName); pending != LoadSceneRequests->end()) {
    if (callback) pending->second.push_back(std::move(callback));
    return;
  }
  auto& list = (*LoadSceneRequests)[std::string(sceneName)];
  if (callback) list.push_back(std::move(callback));
  // An unknown name is the engine's to report; the request then stays pending.
  engine::Engine::Get().LoadSceneAsync(sceneName, engine::LoadSceneMode::Additive);
}

void TovuSceneManager::AdditiveSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode) {
  AdditiveScenes->emplace_back(&scene);
  SceneLoadCompleted.Invoke(scene.Name(), mode);
  if (LoadSceneRequests->find(scene.Name()) == LoadSceneRequests->end()) return;
  // By index and looked up afresh: a callback may ask for the same scene again, and that
  // request belongs to this load too. A throwing callback leaves the name pending.
  for (std::size_t i = 0;; ++i) {
    auto it = LoadSceneRequests->find(scene.Name());
    if (it == LoadSceneRequests->end() || i >= it->second.size()) break;
    LoadCallback callback = it->second[i];
    callback(scene);
  }
  LoadSceneRequests->erase(scene.Name());
}

void TovuSceneManager::Unload(std::string_view sceneName, UnloadCallback callback) {
  EnsureInitialized();
  if (auto pending = UnloadSceneCallbacks->find(sceneName);
      pending != UnloadSceneCallbacks->end()) {
    if (callback) pending->second.push_back(std::move(callback));
    return;
  }
  std::string name(sceneName);
  auto& list = (*UnloadSceneCallbacks)[name];
  if (callback) list.push_back(callback);
  for (auto it = AdditiveScenes->begin(); it != AdditiveScenes->end(); ++it) {
    if (*it && (*it)->Name() == sceneName) {
      AdditiveScenes->erase(it);
      break;
    }
  }
  if (GetSceneIfOpen(sceneName)) {
    engine::Engine::Get().UnloadSceneAsync(sceneName);
    return;
  }
  UnloadSceneCallbacks->erase(name);
  if (callback) callback();
}

// The name is copied so that the view used by the other overload does not point into the scene.
void TovuSceneManager::Unload(engine::Scene& scene, UnloadCallback callback) {
  Unload(std::string(scene.Name()), std::move(callback));
}

void TovuSceneManager::SceneUnloadComplete(engine::Scene& scene) {
  // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the handlers may free the scene
  const std::string name = scene.Name();
  SceneUnloadCompleted.Invoke(name);
  if (UnloadSceneCallbacks->find(name) == UnloadSceneCallbacks->end()) return;
  for (std::size_t i = 0;; ++i) {
    auto it = UnloadSceneCallbacks->find(name);
    if (it == UnloadSceneCallbacks->end() || i >= it->second.size()) break;
    UnloadCallback callback = it->second[i];
    callback();
  }
  UnloadSceneCallbacks->erase(name);
}

engine::Scene* TovuSceneManager::GetSceneIfOpen(std::string_view sceneName) {
  auto& engine = engine::Engine::Get();
  for (int i = 0; i < engine.SceneCount(); ++i) {
    engine::Scene& scene = engine.GetSceneAt(i);
    if (scene.Name() == sceneName) return &scene;
  }
  return nullptr;
}

void TovuSceneManager::SceneManagerOnactiveSceneChanged(engine::Scene* previous,
                                                        engine::Scene* next) {
  // Either scene may be null and then shows as nothing: from no scene to Menu the line reads
  // "Change: to:Menu".
  Log("Change:" + (previous ? previous->Name() : std::string()) +
      " to:" + (next ? next->Name() : std::string()));
  ActiveSceneChanged.Invoke(previous, next);
}

}  // namespace tovu
