#pragma once
// Loads a resource by path without blocking the frame and hands a fresh copy to a callback.
// Resources are the engine's registered templates; the result arrives in a later frame, never
// inside the call. Main thread only.
#include <functional>
#include <string>

#include "core/TovuRoutine.hpp"
#include "core/TovuTypeName.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Routine.hpp"
#include "engine/SceneObject.hpp"
#include "engine/Waits.hpp"

namespace tovu {

class TovuAsyncLoader {
 public:
  // T is engine::SceneObject (the copy itself) or a component type on the copy's root. A missing
  // template gives a warning and nothing; a copy without a T gives nothing and is not kept.
  template <class T>
  static engine::RoutineHandle LoadResourceAsync(std::string path,
                                                 std::function<void(T*)> callback) {
    return TovuRoutine::Start(LoadResourceRoutine<T>(std::move(path), std::move(callback)));
  }

  // This engine has no texture assets yet: every path is reported missing and the callback
  // gets nothing, as for a missing resource.
  template <class T>
  static engine::RoutineHandle LoadTexture(std::string path, std::function<void(T*)> callback) {
    return TovuRoutine::Start(LoadTextureRoutine<T>(std::move(path), std::move(callback)));
  }

 private:
  static void ReportMissing(const std::string& path) {
    engine::Log::Warning("Resource not found at path: " + path);
  }

  template <class T>
  static engine::Routine LoadResourceRoutine(std::string path, std::function<void(T*)> callback) {
    co_await engine::wait::NextFrame();  // the load completes a frame later
    if (!engine::Engine::TemplateRegistered(path)) {
      ReportMissing(path);
      if (callback) callback(nullptr);
      co_return;
    }
    engine::SceneObject* copy = engine::Engine::Get().Instantiate(path);
    T* result = nullptr;
    if (copy) {
      if constexpr (std::is_same_v<T, engine::SceneObject>) {
        result = copy;
      } else {
        result = copy->GetComponent<T>();
        if (!result) {
          engine::Log::Warning("Resource at path: " + path + " has no " + TovuTypeName<T>());
          engine::Destroy(*copy);
        }
      }
    }
    if (callback) callback(result);
  }

  template <class T>
  static engine::Routine LoadTextureRoutine(std::string path, std::function<void(T*)> callback) {
    co_await engine::wait::NextFrame();
    ReportMissing(path);
    if (callback) callback(nullptr);
  }
};

}  // namespace tovu
