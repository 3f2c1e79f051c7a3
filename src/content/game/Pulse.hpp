#pragma once
// Breathes its object's scale in real time (the upgrade hint), so it catches the eye even in a
// paused screen.
#include "engine/Component.hpp"

namespace content::game {

class Pulse : public engine::Component {
 public:
  float amplitude = 0.12f;  // share of the size gained at the peak
  float speed = 6;          // radians per second

  void Update() override;
};

}  // namespace content::game
