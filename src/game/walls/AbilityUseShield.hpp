#pragma once
// The shield: the wall's "Shield" child, in the wall's own colour, stands while the wall keeps
// more than minHeals hit points and the wall's animator holds "Pushing". At or below minHeals
// the shield drops for the rest of the wall's life, its fragments (VSShield) flying off.
#include <vector>

#include "engine/Ref.hpp"
#include "engine/SceneObject.hpp"
#include "game/walls/Ability.hpp"

namespace vs {

class VSShield;

class AbilityUseShield : public Ability {
 public:
  float minHeals = 2;  // at or below this many hit points the shield drops
  engine::Ref<engine::SceneObject> shield;

  engine::Routine Use(Wall& wall) override;
  bool ShieldDown() const { return down_; }

  void OnDestroy() override;

 private:
  void Drop(Wall& wall);

  bool down_ = false;
  // The fragments blown off, kept so they go when the ability does.
  std::vector<engine::Ref<VSShield>> fragments_;
};

}  // namespace vs
