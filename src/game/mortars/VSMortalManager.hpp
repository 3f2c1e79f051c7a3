#pragma once
// The mortar battery: rolls in along its own z axis to shotPos, fires volleys (each mortar one
// shell in turn) until countBullet shells are out, rounded up to whole volleys, and rolls back
// to endPos. A stop request lets no new volley start and ends the shot in flight.
#include <vector>

#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "engine/Routine.hpp"
#include "engine/RunState.hpp"

namespace vs {

class VSMortal;

class VSMortalManager : public engine::Component {
 public:
  enum class Phase { Idle, RollingIn, Firing, RollingOut };
  static constexpr float ArriveDistance = 0.2f;

  // The battery of the open game scene; empty without one.
  // The run's (engine/RunState.hpp): each engine starts with none.
  static constexpr engine::RunRef<VSMortalManager> Instance{};

  std::vector<engine::Ref<VSMortal>> mortals;
  float speed = 4;  // roll speed, units per second
  engine::Vec3 shotPos;
  engine::Vec3 endPos;

  void StartShooting(int countBullet);
  void StopMortal();

  Phase CurrentPhase() const { return phase_; }
  int ShotCount() const { return shotCount_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine Shooting(int countBullet);
  engine::Routine RollTo(engine::Vec3 to, float direction);

  bool isEnabled = false;  // a stop was requested
  int shotCount_ = 0;
  Phase phase_ = Phase::Idle;
  engine::RoutineHandle running_;
};

}  // namespace vs
