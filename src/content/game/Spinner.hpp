#pragma once
// Turns its object at a steady rate in game time (coins, pick-ups), so still things look alive.
#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Transform.hpp"

namespace content::game {

class Spinner : public engine::Component {
 public:
  engine::Vec3 degreesPerSecond{0, 90, 0};
  // About its own axes, or the world's (a tilted coin that turns about the vertical).
  engine::Space space = engine::Space::Self;
  void Update() override;
};

}  // namespace content::game
