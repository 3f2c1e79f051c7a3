#pragma once
// A buff pick-up: shot by any projectile it grants its buff; reaching a tank it only counts.
#include "game/walls/Essence.hpp"

namespace vs {

class VSBuff;

class Buff : public Essence {
 public:
  float defaultSpeed = 3;
  VSBuff* buff = nullptr;  // the buff asset granted (kept for the run)

  void Move() override;
  void Collision(engine::SceneObject& other) override;
};

}  // namespace vs
