#pragma once
// Which tanks the player holds, and from where. Three sources hold lanes: the keys (1, 2, 3),
// the gamepad's lane buttons and the pointer. Each key or button holds its own lane, so keys 1
// and 3 held together charge both tanks; the pointer holds the one tank under it and carries its
// charge along when it slides onto another. A tank charges while any source holds it and fires
// as a release does when the last one lets go.
#include <array>
#include <cstdint>

#include "engine/Ref.hpp"
#include "game/gameplay/GameplayTypes.hpp"

namespace vs {

class Tanks;

enum class LaneSource : std::uint8_t { Keys, Gamepad };

class VSLaneInput {
 public:
  // A key or button holds the lane of this tank: the tank charges (again, after a swipe).
  void Hold(LaneSource source, int lane, Tanks& tank);
  // A key or button lets go: the tank fires as a release does when nothing else holds it.
  void Release(LaneSource source, int lane);
  // Lets go without a release (outside play): the tank is left as it is.
  void Forget(LaneSource source, int lane);

  // The pointer is on this tank: moving onto it from another tank nothing else holds ends that
  // one's charge without a shot and carries its time along.
  void PointerOn(Tanks& tank);
  // The pointer lets go: its tank fires as a release does when nothing else holds it.
  void PointerUp();

  // A swipe: every charge ends without a shot and the pointer lets go. Keys and buttons still
  // down hold their lanes and charge again at their next press.
  void CancelCharges();

  // Some source holds a tank.
  bool AnyHeld() const;
  // The pointer's tank, else the tank of the lane pressed last that is still held.
  Tanks* PressedTank() const;

 private:
  struct Lane {
    std::uint8_t sources = 0;  // one bit per LaneSource
    engine::Ref<Tanks> tank;
    unsigned pressedAt = 0;  // which press took it, for PressedTank
  };
  static std::uint8_t Bit(LaneSource source) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(source));
  }
  Lane* LaneAt(int lane);
  // A key or button holds this tank.
  bool HeldByButtons(const Tanks* tank) const;

  std::array<Lane, kLaneCount> lanes_;
  unsigned presses_ = 0;
  engine::Ref<Tanks> pointerTank_;
  bool pointerHolding_ = false;
};

}  // namespace vs
