#include "game/effects/ImitationWater.hpp"

#include <cmath>

#include "core/TovuLog.hpp"
#include "engine/SceneObject.hpp"
#include "engine/Time.hpp"

namespace vs {

void ImitationWater::Start() {
  if (isImitation) renderer = GetComponent<engine::Renderer>();
}

void ImitationWater::Update() {
  if (!isImitation) return;
  if (!renderer) {
    tovu::TovuLog::LogError(Owner().Name(), "Renderer component dont find game object");
    return;
  }
  // This surface's own material: other renderers sharing the look keep still.
  engine::Vec2& offset = renderer->InstanceMaterial().mainTextureOffset;
  offset.y += speed * engine::Time::SmoothDeltaTime();
  // The same picture every whole unit; kept small so the float stays precise on long runs.
  if (offset.y >= 1 || offset.y < 0) offset.y -= std::floor(offset.y);
}

}  // namespace vs
