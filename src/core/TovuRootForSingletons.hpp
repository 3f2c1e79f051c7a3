#pragma once
// The one object "[Tovu] Singletons" that framework singletons hang under. It survives scene
// changes, and so does everything parented to it.
#include "engine/Ref.hpp"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace tovu {

class TovuRootForSingletons {
 public:
  static constexpr const char* RootName = "[Tovu] Singletons";

  // The root's transform, or null before Initialize.
  static engine::Transform* Instance();
  static bool HasInstance();
  // Creates the root if it does not exist yet.
  static void Initialize();

 private:
  static void HookReset();
  inline static engine::Ref<engine::SceneObject> _instance;
  inline static bool _hasInstance = false;
};

}  // namespace tovu
