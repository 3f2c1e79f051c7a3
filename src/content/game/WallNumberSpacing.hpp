#pragma once
// Keeps the walls' hit-point numbers apart: walls close behind each other in a lane print their
// numbers where the nearer wall's already is, so each number further back is lifted until it
// clears the one in front (on the screen, every frame after the walls moved).
#include <vector>

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/SceneObject.hpp"
#include "game/gameplay/GameplayTypes.hpp"
#include "game/walls/Wall.hpp"

namespace content::game {

// On each wall: where its number sits when nothing lifts it (the offset's height).
class WallNumberBase : public engine::Component {
 public:
  float height = 0;
};

class WallNumberSpacing : public engine::Component {
 public:
  // Screen pixels kept between two numbers, one above the other.
  static constexpr float GapPixels = 4;

  void Start() override;
  void LateUpdate() override;

 private:
  struct Placed {
    const vs::Wall* wall;
    const WallNumberBase* base;
  };
  // What each of the level's entries was last seen holding: its object's wall and number base
  // are looked up again only when the entry holds another object (or the wall went away).
  struct Seen {
    engine::Ref<engine::SceneObject> object;
    engine::Ref<vs::Wall> wall;
    engine::Ref<WallNumberBase> base;
  };
  const Seen& Look(std::size_t entry, engine::SceneObject* object);

  std::vector<Seen> seen_;
  std::vector<Placed> lanes_[vs::kLaneCount];  // kept between frames: no allocation in steady play
};

}  // namespace content::game
