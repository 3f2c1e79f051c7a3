#pragma once
// A short-lived effect that switches its object off after TimeLife seconds and is then ready to
// be switched on again for a full life.
#include "engine/Component.hpp"

namespace vs {

class VSParticle : public engine::Component {
 public:
  float TimeLife = 1;
  float currentTime = 0;

  void Update() override;
};

}  // namespace vs
