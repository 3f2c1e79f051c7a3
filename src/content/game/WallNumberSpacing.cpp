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

void WallNumberSpacing::Start() {
  for (auto& lane : lanes_) lane.reserve(64);
}

const WallNumberSpacing::Seen& WallNumberSpacing::Look(std::size_t entry,
                                                       engine::SceneObject* object) {
  if (seen_.size() <= entry) seen_.resize(entry + 1);
  Seen& seen = seen_[entry];
  // A destroyed object or wall reads as null here, so a new object at the same address is
  // looked up afresh.
  if (seen.object.Get() != object || (seen.wall.Raw() && !seen.wall)) {
    seen.object = object;
    seen.wall = object ? object->GetComponent<vs::Wall>() : nullptr;
    seen.base = object ? object->GetComponent<WallNumberBase>() : nullptr;
  }
  return seen;
}

void WallNumberSpacing::LateUpdate() {
  const vs::ZRGameManager* manager = vs::ZRGameManager::ExistingInstance();
  const vs::Level* level = manager ? manager->CurrentGameLevel() : nullptr;
  const engine::Camera* camera = engine::Camera::Main();
  if (!level || !camera) return;
  // Pixels per world unit at one unit's distance, as the world texts are drawn.
  const float focal = static_cast<float>(camera->PixelHeight()) * 0.5f /
                      std::tan(camera->fieldOfView * engine::kDeg2Rad * 0.5f);
  // One walk over the level sorts its walls into their lanes, in the level's order.
  for (auto& lane : lanes_) lane.clear();
  for (std::size_t i = 0; i < level->LevelObjects.size(); ++i) {
    const vs::LevelObject& o = level->LevelObjects[i];
    if (o.Type != vs::LevelObject::TypeObject::Enemy || o.IdRoad < 0 || o.IdRoad >= vs::kLaneCount)
      continue;
    engine::SceneObject* object = o.CurrentObject();
    if (!object || !object->ActiveInHierarchy()) continue;
    const Seen& seen = Look(i, object);
    if (const vs::Wall* wall = seen.wall.Get(); wall && wall->textHeals)
      lanes_[static_cast<std::size_t>(o.IdRoad)].push_back({wall, seen.base.Get()});
  }
  for (auto& lane : lanes_) {
    std::sort(lane.begin(), lane.end(), [](const Placed& a, const Placed& b) {
      return a.wall->GetTransform().Position().z < b.wall->GetTransform().Position().z;
    });
    // Nearest first: each number further back goes above the top of the one before it.
    bool first = true;
    float shownTop = 0;
    float shownX = 0;
    float shownWidth = 0;
    for (const Placed& placed : lane) {
      engine::ui::WorldText& number = *placed.wall->textHeals;
      const WallNumberBase* base = placed.base;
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
