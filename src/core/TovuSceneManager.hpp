#pragma once
// Additive scene loading by name for several callers at once: each asks for a scene and gets
// its callback when it has loaded (or unloaded), and the scene is loaded or unloaded only once.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.hpp"
#include "engine/Ref.hpp"
#include "engine/Scene.hpp"

namespace tovu {

class TovuSceneManager {
 public:
  using LoadCallback = std::function<void(engine::Scene&)>;
  using UnloadCallback = std::function<void()>;

  // Every scene whose load the engine reported, in order of arrival; only Unload removes one.
  inline static std::vector<engine::Ref<engine::Scene>> AdditiveScenes;
  // Pending loads and unloads by scene name.
  inline static std::map<std::string, std::vector<LoadCallback>, std::less<>> LoadSceneRequests;
  inline static std::map<std::string, std::vector<UnloadCallback>, std::less<>>
      UnloadSceneCallbacks;

  inline static engine::Event<const std::string&, engine::LoadSceneMode> SceneLoadCompleted;
  inline static engine::Event<const std::string&> SceneUnloadCompleted;
  inline static engine::Event<engine::Scene*, engine::Scene*> ActiveSceneChanged;  // previous, next

  // Called at subsystem registration so the manager hears every scene load from the first on.
  static void Init();

  // With notLoadIfLoaded an open scene is not loaded again and the callback runs at once;
  // without it an open scene is loaded a second time.
  static void LoadAdditively(std::string_view sceneName, LoadCallback callback = {},
                             bool notLoadIfLoaded = false);
  // A scene that is not open counts as unloaded at once: the callback runs inside the call.
  static void Unload(std::string_view sceneName, UnloadCallback callback = {});
  static void Unload(engine::Scene& scene, UnloadCallback callback = {});
  // The first open scene of that name, or null.
  static engine::Scene* GetSceneIfOpen(std::string_view sceneName);

  static void Log(std::string_view message);

 private:
  static void EnsureInitialized();
  static void AdditiveSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);
  static void SceneUnloadComplete(engine::Scene& scene);
  static void SceneManagerOnactiveSceneChanged(engine::Scene* previous, engine::Scene* next);
  inline static bool _initialized = false;
};

}  // namespace tovu
