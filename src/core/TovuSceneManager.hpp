#pragma once
// Additive scene loading by name for several callers at once: each asks for a scene and gets
// its callback when it has loaded (or unloaded), and the scene is loaded or unloaded only once.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Ref.hpp"
#include "engine/RunState.hpp"
#include "engine/Scene.hpp"

namespace tovu {

class TovuSceneManager {
 public:
  using LoadCallback = std::function<void(engine::Scene&)>;
  using UnloadCallback = std::function<void()>;

  // The run's lists and events (engine/RunState.hpp): each engine run starts with empty lists
  // and its own subscriptions.
  struct AdditiveScenesKey;
  struct LoadRequestsKey;
  struct UnloadCallbacksKey;
  struct LoadCompletedKey;
  struct UnloadCompletedKey;
  struct ActiveChangedKey;
  // Every scene whose load the engine reported, in order of arrival; only Unload removes one.
  static constexpr engine::RunValue<std::vector<engine::Ref<engine::Scene>>, AdditiveScenesKey>
      AdditiveScenes{};
  // Pending loads and unloads by scene name.
  static constexpr engine::RunValue<std::map<std::string, std::vector<LoadCallback>, std::less<>>,
                                    LoadRequestsKey>
      LoadSceneRequests{};
  static constexpr engine::RunValue<std::map<std::string, std::vector<UnloadCallback>, std::less<>>,
                                    UnloadCallbacksKey>
      UnloadSceneCallbacks{};

  static constexpr engine::RunEvent<LoadCompletedKey, const std::string&, engine::LoadSceneMode>
      SceneLoadCompleted{};
  static constexpr engine::RunEvent<UnloadCompletedKey, const std::string&> SceneUnloadCompleted{};
  static constexpr engine::RunEvent<ActiveChangedKey, engine::Scene*, engine::Scene*>
      ActiveSceneChanged{};  // previous, next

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
  struct InitializedKey;
  static constexpr engine::RunValue<bool, InitializedKey> _initialized{};
};

}  // namespace tovu
