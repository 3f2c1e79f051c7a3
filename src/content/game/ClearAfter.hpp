#pragma once
// Takes its object away a while after its first frame (a blast that has played out).
#include "engine/Component.hpp"

namespace content::game {

class ClearAfter : public engine::Component {
 public:
  float seconds = 1;
  void Start() override;
};

}  // namespace content::game
