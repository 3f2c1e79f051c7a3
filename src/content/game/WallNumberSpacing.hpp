#pragma once
// Keeps the walls' hit-point numbers apart: walls close behind each other in a lane print their
// numbers where the nearer wall's already is, so each number further back is lifted until it
// clears the one in front (on the screen, every frame after the walls moved).
#include <vector>

#include "engine/Component.hpp"

namespace vs {
class Wall;
}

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
  std::vector<const vs::Wall*> lane_;  // kept between frames: no allocation in steady play
};

}  // namespace content::game
