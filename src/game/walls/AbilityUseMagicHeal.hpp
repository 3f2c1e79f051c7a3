#pragma once
// The healer: every speedUse seconds the wall stops, casts ("UseMagic") and, a second later,
// heals every wall on the field, itself too, by sizeHeal; two seconds on it moves again. One
// cycle lasts speedUse + 3 seconds and a frame.
#include <vector>

#include "engine/Ref.hpp"
#include "engine/SceneObject.hpp"
#include "game/walls/Ability.hpp"

namespace vs {

class AbilityUseMagicHeal : public Ability {
 public:
  static constexpr float CastSeconds = 1;     // from the cast to the heal
  static constexpr float RecoverSeconds = 2;  // from the heal to moving on

  float speedUse = 3;  // seconds between casts
  int sizeHeal = 1;    // hit points healed per cast
  engine::Ref<Wall> currentEnemy;
  // Shown while the wall casts (the cast's glow); may be empty.
  engine::Ref<engine::SceneObject> glow;

  engine::Routine Use(Wall& wall) override;
  // Casts completed by this healer.
  int CastCount() const { return castCount_; }

 private:
  int castCount_ = 0;
  std::vector<Wall*> walls_;  // the walls a cast heals
};

}  // namespace vs
