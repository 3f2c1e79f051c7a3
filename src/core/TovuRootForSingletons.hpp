#pragma once
// The one object "[Tovu] Singletons" that framework singletons hang under. It survives scene
// changes, and so does everything parented to it.
#include "engine/Ref.hpp"
#include "engine/RunState.hpp"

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
  // The run's root (engine/RunState.hpp): each engine makes its own.
  struct Root {
    engine::Ref<engine::SceneObject> object;
    bool has = false;
  };
  static Root& TheRoot() { return engine::RunSlot<Root>(); }
};

}  // namespace tovu
