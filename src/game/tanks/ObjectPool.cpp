/*
 * Switches a pooled object and its in-use flag together, moving it before activation so it never
 * appears at its old place.
 */
#include "game/tanks/ObjectPool.hpp"

namespace vs {

void ObjectPool::SetIsJobs(bool value) {
  if (Objects) Objects->SetActive(value);
  isjobs = value;
}

void ObjectPool::SetPositions(engine::Vec3 position) {
  if (Objects) Objects->GetTransform().SetPosition(position);
  SetIsJobs(true);
}

}  // namespace vs
