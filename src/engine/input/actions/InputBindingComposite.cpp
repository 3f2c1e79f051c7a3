/*
 * Picks the one value a composite part reads when several controls are bound to it, narrowing to
 * the context's device whenever that device has a control in the part.
 */
#include "engine/input/actions/InputBindingComposite.hpp"

namespace engine::input {

ControlValue InputBindingCompositeContext::Read(int part) const {
  if (part < 1 || part > static_cast<int>(parts_->size()))
    return ControlValue::Zero(ControlType::Axis);
  const auto& controls = (*parts_)[static_cast<std::size_t>(part - 1)];
  bool anyOnDevice = false;
  for (InputControl* c : controls)
    if (&c->Device() == device_) anyOnDevice = true;
  const InputControl* best = nullptr;
  ControlValue bestValue;
  for (InputControl* c : controls) {
    if (anyOnDevice && &c->Device() != device_) continue;
    ControlValue v = atRest_ ? c->RestValue() : c->Value();
    // The comparison is strict, so the earlier control wins a tie; the first is taken even at
    // magnitude 0.
    if (!best || v.Magnitude() > bestValue.Magnitude()) {
      best = c;
      bestValue = v;
    }
  }
  return best ? bestValue : ControlValue::Zero(ControlType::Axis);
}

}  // namespace engine::input
