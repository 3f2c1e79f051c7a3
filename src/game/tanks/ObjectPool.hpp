#pragma once
// One pooled scene object and whether it is in use.
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "engine/SceneObject.hpp"

namespace vs {

class ObjectPool {
 public:
  explicit ObjectPool(engine::SceneObject* object = nullptr) : Objects(object) {}

  engine::Ref<engine::SceneObject> Objects;

  bool IsJobs() const { return isjobs; }
  // Activates or deactivates the object and keeps the flag.
  void SetIsJobs(bool value);
  // Moves the object there and puts it to use (activates it).
  void SetPositions(engine::Vec3 position);

 private:
  bool isjobs = false;
};

}  // namespace vs
