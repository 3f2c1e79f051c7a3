#pragma once
// A scene: a named set of scene objects, built by a registered builder function.
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.hpp"
#include "engine/SceneObject.hpp"

namespace engine {

enum class LoadSceneMode { Single, Additive };

class Scene : public EngineObject {
 public:
  Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}
  ~Scene() override;
  const std::string& Name() const { return name_; }
  int Handle() const { return handle_; }
  bool IsLoaded() const { return loaded_; }
  bool IsPersistent() const { return persistent_; }

  // A new root object in this scene. While the scene is being built, objects wait to come
  // alive until the builder has finished.
  SceneObject& CreateObject(std::string name);
  std::vector<SceneObject*> RootObjects() const;
  const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return objects_; }
  std::size_t ObjectCount() const { return objects_.size(); }

 private:
  friend class Engine;
  friend class SceneRegistry;
  friend class DestroyQueue;
  friend class SceneObject;
  friend class Transform;
  void Adopt(std::unique_ptr<SceneObject> o);
  std::unique_ptr<SceneObject> Release(SceneObject& o);
  std::string name_;
  int handle_;
  bool loaded_ = false;
  bool persistent_ = false;
  std::vector<std::unique_ptr<SceneObject>> objects_;
};

}  // namespace engine
