#pragma once
// The boss fight's warning: while the fight is on and the player's last taps have run out (the
// gauge is emptying and the boss strikes next), a line over the gauge says to keep tapping.
#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/SceneObject.hpp"

namespace content::game {

class BossTapWarning : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> warning;  // shown while the taps have run out

  // Whether the warning is due now.
  static bool Due();
  void Update() override;
};

}  // namespace content::game
