#pragma once
// A coin pick-up: shot by any projectile it pays countCoin coins; reaching a tank it only counts.
#include "engine/Engine.hpp"
#include "game/walls/Essence.hpp"

namespace vs {

class Coin : public Essence {
 public:
  float defaultSpeed = 2;
  int countCoin = 1;
  engine::TemplateRef explosionEffect;

  void Move() override;
  void Collision(engine::SceneObject& other) override;
};

}  // namespace vs
