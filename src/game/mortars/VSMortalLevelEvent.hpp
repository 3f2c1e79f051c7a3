#pragma once
// What a level's data asks of the mortar battery: once the level has sent out the object named
// by mortarAfterObject, the battery rolls in with mortarCount shells. A shell that comes down on
// a tank's lane close to the tanks jams that tank's gun for mortarStunSeconds (a grey smoke
// ring shows it). Leaving play stops the battery and frees every jammed tank.
#include <array>

#include "engine/Component.hpp"
#include "engine/Engine.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "game/gameplay/GameplayTypes.hpp"

namespace vs {

class Level;
class Tanks;
class VSMortalManager;

class VSMortalLevelEvent : public engine::Component {
 public:
  // A landing this close (along the lane) to a tank's line, and this close across to its lane,
  // hits that tank.
  static constexpr float NearTanksDistance = 6;
  static constexpr float LaneHalfWidth = 1.3f;

  engine::Ref<VSMortalManager> battery;
  engine::TemplateRef jamTemplate;  // the smoke ring over a jammed tank

  // The tank a landing at that point jams, or null.
  static Tanks* TankHitBy(engine::Vec3 landing);
  bool Jammed(int lane) const { return jammedUntil_[static_cast<std::size_t>(lane)] > 0; }

  void Start() override;
  void Update() override;

 private:
  void Landed(engine::Vec3 at);
  void FreeTanks();

  const Level* startedFor_ = nullptr;
  bool started_ = false;
  bool inPlay_ = false;
  std::array<float, kLaneCount> jammedUntil_{};
  std::array<engine::Ref<Tanks>, kLaneCount> jammed_{};
};

}  // namespace vs
