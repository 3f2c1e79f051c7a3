#pragma once
// A short pop: the object grows (or shrinks) from one scale to another over a moment each time
// it is shown, then optionally hides itself. Portal colour flashes and coin sparkles use it.
#include "engine/Component.hpp"
#include "engine/Math.hpp"

namespace content::game {

class PopEffect : public engine::Component {
 public:
  engine::Vec3 fromScale{0.2f, 0.2f, 0.2f};
  engine::Vec3 toScale{1, 1, 1};
  float seconds = 0.35f;
  bool hideAtEnd = true;

  void OnEnable() override;
  void Update() override;

 private:
  float age_ = 0;
};

}  // namespace content::game
