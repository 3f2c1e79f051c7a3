#include "content/game/WallNumberSpacing.hpp"

#include <algorithm>
#include <cmath>

#include "engine/Math.hpp"
#include "engine/SceneObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/WorldText.hpp"
#include "game/gameplay/GameplayTypes.hpp"
#include "game/gameplay/Level.hpp"
#include "game/gameplay/LevelObject.hpp"
#include "game/gameplay/ZRGameManager.hpp"
#include "game/walls/Wall.hpp"

namespace content::game {

void WallNumberSpacing::Start() { lane_.reserve(64); }

void WallNumberSpacing::LateUpdate() {
  const vs::ZRGameManager* manager = vs::ZRGameManager::ExistingInstance();
  const vs::Level* level = manager ? manager->CurrentGameLevel() : nullptr;
  const engine::Camera* camera = engine::Camera::Main();
  if (!level || !camera) return;
  // Pixels per world unit at one unit's distance, as the world texts are drawn.
  const float focal = static_cast<float>(camera->PixelHeight()) * 0.5f /
                      std::tan(camera->fieldOfView * engine::kDeg2Rad * 0.5f);
  for (int lane = 0; lane < vs::kLaneCount; ++lane) {
    lane_.clear();
    for (const vs::LevelObject& o : level->LevelObjects) {
      if (o.Type != vs::LevelObject::TypeObject::Enemy || o.IdRoad != lane) continue;
      const engine::SceneObject* object = o.CurrentObject();
      if (!object || !object->ActiveInHierarchy()) continue;
      if (const auto* wall = object->GetComponent<vs::Wall>(); wall && wall->textHeals)
        lane_.push_back(wall);
    }
    std::sort(lane_.begin(), lane_.end(), [](const vs::Wall* a, const vs::Wall* b) {
      return a->GetTransform().Position().z < b->GetTransform().Position().z;
    });
    // Nearest first: each number further back goes above the top of the one before it.
    bool first = true;
    float shownTop = 0;
    float shownX = 0;
    float shownWidth = 0;
    for (const vs::Wall* wall : lane_) {
      engine::ui::WorldText& number = *wall->textHeals;
      const auto* base = wall->Owner().GetComponent<WallNumberBase>();
      const float rest = base ? base->height : number.offset.y;
      number.offset.y = rest;
      const engine::Vec3 at = number.ScreenPosition(*camera);
      if (at.z <= 0) continue;
      const float line = number.characterSize * focal / at.z;
      float bottom = at.y - line * 0.5f;
      const float width =
          line * 0.6f * static_cast<float>(std::max<std::size_t>(number.text.size(), 1));
      if (!first && std::fabs(at.x - shownX) < (width + shownWidth) * 0.5f &&
          bottom < shownTop + GapPixels) {
        const float lift = shownTop + GapPixels - bottom;
        number.offset.y = rest + lift * at.z / focal;
        bottom += lift;
      }
      first = false;
      shownTop = bottom + line;
      shownX = at.x;
      shownWidth = width;
    }
  }
}

}  // namespace content::game
