#pragma once
// A fixed number of template instances parked inactive at (100, 100, 100). The pool never grows:
// FreeObject hands out the first inactive one in creation order, or null when all are in use.
#include <vector>

#include "engine/Engine.hpp"
#include "game/tanks/ObjectPool.hpp"

namespace vs {

class SceneObjectPool {
 public:
  static constexpr engine::Vec3 ParkingPosition{100, 100, 100};

  SceneObjectPool() = default;
  SceneObjectPool(const engine::TemplateRef& objectTemplate, int count);
  SceneObjectPool(const SceneObjectPool&) = delete;
  SceneObjectPool& operator=(const SceneObjectPool&) = delete;
  SceneObjectPool(SceneObjectPool&&) = default;
  SceneObjectPool& operator=(SceneObjectPool&&) = default;

  std::vector<ObjectPool> entries;

  ObjectPool* FreeObject();
  int Count() const { return static_cast<int>(entries.size()); }
  // Objects in use (active).
  int InUse() const;
  // Destroys every pooled object (the owner goes).
  void DestroyAll();
};

}  // namespace vs
