#include "game/gameplay/VSLaneInput.hpp"

#include "game/tanks/Tanks.hpp"

namespace vs {

VSLaneInput::Lane* VSLaneInput::LaneAt(int lane) {
  if (lane < 0 || lane >= kLaneCount) return nullptr;
  return &lanes_[static_cast<std::size_t>(lane)];
}

bool VSLaneInput::HeldByButtons(const Tanks* tank) const {
  for (const Lane& l : lanes_)
    if (l.sources != 0 && l.tank.Get() == tank) return true;
  return false;
}

void VSLaneInput::Hold(LaneSource source, int lane, Tanks& tank) {
  Lane* l = LaneAt(lane);
  if (!l) return;
  if ((l->sources & Bit(source)) == 0) l->pressedAt = ++presses_;
  l->sources = static_cast<std::uint8_t>(l->sources | Bit(source));
  l->tank = &tank;
  tank.ShotChargeStart({0, 0});  // nothing while it charges already
}

void VSLaneInput::Forget(LaneSource source, int lane) {
  Lane* l = LaneAt(lane);
  if (!l) return;
  l->sources = static_cast<std::uint8_t>(l->sources & ~Bit(source));
}

void VSLaneInput::Release(LaneSource source, int lane) {
  Lane* l = LaneAt(lane);
  if (!l || (l->sources & Bit(source)) == 0) return;
  Forget(source, lane);
  Tanks* tank = l->tank.Get();
  if (!tank || HeldByButtons(tank) || (pointerHolding_ && pointerTank_.Get() == tank)) return;
  tank->ShotChargeAbort(false);
}

void VSLaneInput::PointerOn(Tanks& tank) {
  Tanks::ChargeTimes times{0, 0};
  Tanks* held = pointerTank_.Get();
  if (held != &tank && pointerHolding_ && held && !HeldByButtons(held))
    times = held->ShotChargeAbort(true);
  pointerTank_ = &tank;
  tank.ShotChargeStart(times);
  pointerHolding_ = true;
}

void VSLaneInput::PointerUp() {
  Tanks* tank = pointerTank_.Get();
  if (pointerHolding_ && tank && !HeldByButtons(tank)) tank->ShotChargeAbort(false);
  pointerTank_ = nullptr;
  pointerHolding_ = false;
}

void VSLaneInput::CancelCharges() {
  if (Tanks* tank = pointerTank_.Get(); pointerHolding_ && tank) tank->ShotChargeAbort(true);
  pointerTank_ = nullptr;
  pointerHolding_ = false;
  for (Lane& l : lanes_)
    if (Tanks* tank = l.tank.Get(); l.sources != 0 && tank) tank->ShotChargeAbort(true);
}

bool VSLaneInput::AnyHeld() const {
  if (pointerHolding_) return true;
  for (const Lane& l : lanes_)
    if (l.sources != 0) return true;
  return false;
}

Tanks* VSLaneInput::PressedTank() const {
  if (pointerHolding_ || pointerTank_) return pointerTank_.Get();
  const Lane* last = nullptr;
  for (const Lane& l : lanes_)
    if (l.sources != 0 && (!last || l.pressedAt > last->pressedAt)) last = &l;
  return last ? last->tank.Get() : nullptr;
}

}  // namespace vs
