#pragma once
// Loads a resource by path without blocking the frame and hands a fresh copy to a callback.
// Resources are the engine's registered templates and the image files under the resources
// folder; the result arrives in a later frame, never inside the call. Main thread only.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <type_traits>  // IWYU pragma: keep (used in the templates below)

#include "core/TovuRoutine.hpp"
#include "core/TovuTypeName.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Routine.hpp"
#include "engine/SceneObject.hpp"
#include "engine/Waits.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/render/TextureFile.hpp"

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

  // The image resource at path (a PNG under the resources folder, ".png" added when the name
  // has no extension; see engine::TextureFile), read a frame later into a fresh texture of its
  // own for the callback. A missing file gives the warning and null, and so does a file that
  // is no image (with why) or a path out of the resources folder. T is the texture type.
  template <class T = engine::Texture2D>
  static engine::RoutineHandle LoadTexture(std::string path,
                                           std::function<void(std::shared_ptr<T>)> callback) {
    static_assert(std::is_base_of_v<T, engine::Texture2D>, "textures load as Texture2D");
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
  static engine::Routine LoadTextureRoutine(std::string path,
                                            std::function<void(std::shared_ptr<T>)> callback) {
    co_await engine::wait::NextFrame();  // the load completes a frame later
    std::shared_ptr<T> texture = ReadTexture(path);
    if (callback) callback(std::move(texture));
  }

  static std::shared_ptr<engine::Texture2D> ReadTexture(const std::string& path) {
    const std::filesystem::path file = engine::TextureFile::ResourceFile(path);
    std::error_code ec;
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) {
      ReportMissing(path);
      return nullptr;
    }
    std::string error;
    std::shared_ptr<engine::Texture2D> texture = engine::TextureFile::Load(file, error);
    if (!texture) engine::Log::Warning("Texture at path: " + path + " could not be read: " + error);
    return texture;
  }
};

}  // namespace tovu
