#pragma once
// A text that rises and goes away after timeLife seconds.
#include "engine/Component.hpp"
#include "engine/anim/AnimationCurve.hpp"

namespace vs {

class VSScoreText : public engine::Component {
 public:
  engine::AnimationCurve positionX;  // kept for the authored content; not read
  float timeLife = 5;
  float speed = 5;

  void Start() override;
  void FixedUpdate() override;
};

}  // namespace vs
